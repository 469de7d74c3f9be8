// What the game reads from Input each frame: the pointer, the touch list and keys, from queued
// events and from scripts; when script lines apply; @PATH look-ups; recordings.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "InputFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"

namespace {

using namespace sbtest;
using sb::TouchPhase;

// Loads the Paths scene for each test. The parameterized suites below derive from it too, so each
// of their rows also starts with a new game.
class InputStateTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(game.loadScene(Paths)); }
    sb::Input& in() { return game.input(); }
    sb::TestGame game{fixtureOptions()};
};

// Builds a path only and creates nothing. The process id keeps test processes that run at the same
// time apart, but inside one process the same name gives the same path, so each test uses its own.
std::string tempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("stickbox-input-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// Gives an empty string if the file cannot be opened, so a missing recording shows up as failed
// text comparisons in the callers.
std::string readAll(const std::string& file) {
    std::ifstream f(file);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// pointerDown and pointerUp hold for the one frame that applies the event, while pointerHeld spans
// from the press up to, but not including, the release frame.
TEST_F(InputStateTest, PointerEdgesLastOneFrame) {
    game.pointerDown({100, 200});
    game.frames(1);
    EXPECT_TRUE(in().pointerDown());
    EXPECT_TRUE(in().pointerHeld());
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(100, 200));
    game.pointerMove({110, 210});
    game.frames(1);
    EXPECT_FALSE(in().pointerDown());
    EXPECT_TRUE(in().pointerHeld());
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(110, 210));
    game.pointerUp({120, 220});
    game.frames(1);
    EXPECT_TRUE(in().pointerUp());
    EXPECT_FALSE(in().pointerHeld());
    game.frames(1);
    EXPECT_FALSE(in().pointerUp());
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(120, 220)) << "the pointer stays where it was let go";
}

// The steps build on each other in a single game, one frame each, so a row describes the state
// left by all the rows before it.
TEST_F(InputStateTest, TouchPhasesAndTheFirstTouchDrivesThePointer) {
    struct Step {
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // game as an argument instead.
        void (*act)(sb::TestGame&);
        int count;           // touches seen this frame
        // Not compared on frames where touch 1 is absent from the list, so the Ended in the later
        // rows is just a filler.
        TouchPhase phase1;   // of touch 1, when present
        bool down, held, up; // the pointer
        sb::Vec2 pointer;
    };
    const Step steps[] = {
        {[](sb::TestGame& g) {
             g.touchBegin(1, {10, 10});
         },
         1,
         TouchPhase::Began,
         true,
         true,
         false,
         {10, 10}},
        {[](sb::TestGame&) {}, 1, TouchPhase::Stationary, false, true, false, {10, 10}},
        {[](sb::TestGame& g) {
             g.touchMove(1, {20, 10});
         },
         1,
         TouchPhase::Moved,
         false,
         true,
         false,
         {20, 10}},
        // A second finger joins: it is in the list but does not move the pointer.
        {[](sb::TestGame& g) {
             // The pointer stays at (20, 10), and down stays false: the new finger is no second
             // press.
             g.touchBegin(2, {500, 500});
         },
         2,
         TouchPhase::Stationary,
         false,
         true,
         false,
         {20, 10}},
        {[](sb::TestGame& g) {
             g.touchMove(2, {510, 500});
         },
         2,
         TouchPhase::Stationary,
         false,
         true,
         false,
         {20, 10}},
        {[](sb::TestGame& g) {
             // An ended touch stays in the list for the frame of its end, so the count is still 2
             // here and drops to 1 in the next row. The pointer takes the final position (25, 10)
             // from the end event itself.
             g.touchEnd(1, {25, 10});
         },
         2,
         TouchPhase::Ended,
         false,
         false,
         true,
         {25, 10}},
        // The first finger's entry is gone; the second still does not drive the pointer.
        {[](sb::TestGame& g) {
             g.touchMove(2, {520, 500});
         },
         1,
         TouchPhase::Ended,
         false,
         false,
         false,
         {25, 10}},
        {[](sb::TestGame& g) {
             // The second finger did not drive the pointer, so its end gives no pointerUp and
             // leaves the position at (25, 10).
             g.touchEnd(2, {520, 500});
         },
         1,
         TouchPhase::Ended,
         false,
         false,
         false,
         {25, 10}},
        {[](sb::TestGame&) {}, 0, TouchPhase::Ended, false, false, false, {25, 10}},
        // With no finger down, the next one to land takes the pointer again.
        {[](sb::TestGame& g) {
             // This works only after the row before it, where the list has become empty.
             g.touchBegin(3, {40, 40});
         },
         1,
         TouchPhase::Ended,
         true,
         true,
         false,
         {40, 40}},
    };
    int frame = 0;
    for (const Step& s : steps) {
        s.act(game);
        game.frames(1);
        ++frame;
        ASSERT_EQ(in().touchCount(), s.count) << "frame " << frame;
        // Only touch 1 has an expected phase, so the others are passed over, and a frame without
        // it checks nothing here.
        for (const sb::Touch& t : in().touches()) {
            if (t.id == 1) {
                EXPECT_EQ(t.phase, s.phase1) << "frame " << frame;
            }
        }
        EXPECT_EQ(in().pointerDown(), s.down) << "frame " << frame;
        EXPECT_EQ(in().pointerHeld(), s.held) << "frame " << frame;
        EXPECT_EQ(in().pointerUp(), s.up) << "frame " << frame;
        EXPECT_EQ(in().pointerPosition(), s.pointer) << "frame " << frame;
    }
    // The last row leaves only the newly landed finger, so its id and phase can be checked by
    // index.
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().touch(0).id, 3);
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Began);
}

TEST_F(InputStateTest, KeysLastOneFrameAndReachListeners) {
    int heard = 0;
    // The listener gets the SDL events themselves, so it has to filter by type; without that a
    // key-up for the same key could be counted as well.
    in().eventListeners.push_back([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ++heard;
    });
    ASSERT_TRUE(game.key("F11"));
    // An unknown name is refused at once, and F11 queued before it must still arrive.
    EXPECT_FALSE(game.key("NotAKey"));
    game.frames(1);
    EXPECT_TRUE(in().keyPressed(SDLK_F11));
    EXPECT_EQ(heard, 1);
    game.frames(1);
    EXPECT_FALSE(in().keyPressed(SDLK_F11));
    // The count stays at 1 while keyPressed has gone false, so the event was delivered once and
    // not repeated each frame.
    EXPECT_EQ(heard, 1);
}

// Lines are taken strictly in file order, and each waits for its own time and for the lines above
// it. The Space line has time 0.0 but stands last, so it applies together with the pointer-up
// above it, on frame 31 at 31/60 = 0.5167 s.
TEST_F(InputStateTest, ScriptLinesApplyOnTheFirstFrameThatReachesTheirTime) {
    ASSERT_TRUE(game.playScriptText("0.50 pointer-down 1 1\n"
                                    "0.50 pointer-move 2 2\n" // same frame, in file order
                                    "0.51 pointer-up 3 3\n"   // the next frame (0.5167 s)
                                    "0.0 key Space\n"));      // earlier time, later line: right after
    game.frames(29);                                          // scene time 29/60 < 0.5
    EXPECT_FALSE(in().pointerHeld());
    game.frames(1); // 30/60 = 0.5
    EXPECT_TRUE(in().pointerDown());
    // Both 0.50 lines ran in this frame, and the later one decides the position: (2, 2), not (1,
    // 1).
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(2, 2));
    // Its time passed long ago, but the 0.51 line before it has not been reached yet.
    EXPECT_FALSE(in().keyPressed(SDLK_SPACE));
    game.frames(1);
    EXPECT_TRUE(in().pointerUp());
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(3, 3));
    EXPECT_TRUE(in().keyPressed(SDLK_SPACE));
    EXPECT_TRUE(game.inputSystem().scriptDone());
    EXPECT_FALSE(game.inputSystem().scriptFailed());
}

// The change comes between the press and the release, so a clock that restarted with the scene
// would still hold the pointer down at the end.
TEST_F(InputStateTest, ASceneChangeDoesNotRestartTheScriptClock) {
    std::string file = tempFile("scenes.txt");
    std::string error;
    ASSERT_TRUE(game.inputSystem().startRecording(file, error)) << error;
    ASSERT_TRUE(game.playScriptText("0.50 pointer-down 1 1\n"
                                    "0.60 pointer-up 2 2\n"));
    game.frames(30);
    ASSERT_TRUE(in().pointerDown());
    ASSERT_TRUE(game.loadScene(Hover)); // what a click on "Play" does at the end of a frame
    // 30 + 5 = 35 frames make 0.5833 s, just short of 0.60. The next frame is number 36, at
    // exactly 0.6 s, and brings the release.
    game.frames(5);                     // 0.5833 s since the script began, 5/60 s into the new scene
    EXPECT_TRUE(in().pointerHeld());
    game.frames(1);
    EXPECT_TRUE(in().pointerUp());
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(2, 2));
    // The recording counts the same way, so it replays across the change too.
    game.inputSystem().stopRecording();
    std::string text = readAll(file);
    std::filesystem::remove(file);
    // The scene marker starts with #, so the parser skips it on replay. The times around it run on
    // from 0.5 to 0.6 s without a reset.
    EXPECT_NE(
        text.find("0.50000 pointer-down 1 1\n# scene 1 (hover.json) from here\n0.60000 pointer-up 2 2\n"),
        std::string::npos)
        << text;
}

// A path and the world place of the object it should find. Objects that share a name stand at
// different places, so the position tells which of them was chosen.
struct PathCase {
    const char* path;
    sb::Vec2 world; // where the matching object is
    const char* why;
};

class PathResolutionTest : public InputStateTest, public ::testing::WithParamInterface<PathCase> {};

// Compares screen positions rather than objects, since a position is what resolve gives. The
// tolerance of 1e-3 pixels leaves room for float rounding on the way through the camera.
TEST_P(PathResolutionTest, ScreenPositionOfTheFirstActiveMatch) {
    const PathCase& c = GetParam();
    sb::ScriptPosition at;
    at.kind = sb::ScriptPosition::Kind::Object;
    at.path = c.path;
    std::string error;
    auto screen = game.inputSystem().resolve(at, game.scene(), error);
    // error is filled by the failed look-up, so streaming it shows why a path found nothing.
    ASSERT_TRUE(screen) << c.why << ": " << error;
    EXPECT_NEAR(screen->x, px(c.world.x, c.world.y).x, 1e-3) << c.why;
    EXPECT_NEAR(screen->y, px(c.world.x, c.world.y).y, 1e-3) << c.why;
}

// A path names the end of an object's chain of parents, and neighbouring names must be direct
// parent and child. Toolbar/ZoomIn therefore skips the one at (4, 2), which sits under
// Toolbar/Panel, and finds the one at (-3, 3).
INSTANTIATE_TEST_SUITE_P(
    Paths, PathResolutionTest,
    ::testing::Values(PathCase{"ZoomIn", {4, 2}, "a bare name: the first in scene order, at any depth"},
                      PathCase{"Toolbar/ZoomIn", {-3, 3}, "the last names match the object and its parent"},
                      PathCase{"Panel/ZoomIn", {4, 2}, "a parent deeper down"},
                      PathCase{"Toolbar/Panel/ZoomIn", {4, 2}, "three names"},
                      PathCase{"Stick(Clone)/telo1", {4, -1}, "the inactive figure before it is skipped"},
                      PathCase{"telo1", {4, -1}, "a child of an inactive parent is inactive"},
                      PathCase{"Big Box", {-2, -3}, "names may have spaces"},
                      PathCase{"Main Camera", {0, 0}, "the camera sits in the middle of the screen"}));

// These cover an unknown name, a known parent with an unknown child, parents in the wrong order,
// an inactive object, a parent's name given only in part (Stick for Stick(Clone)) and a trailing
// slash, which is not ignored.
TEST_F(InputStateTest, PathsWithoutAnActiveMatchFail) {
    for (const char* path :
         {"Nope", "Toolbar/Nope", "Panel/Toolbar/ZoomIn", "hidden part", "Stick/telo1", "ZoomIn/"}) {
        sb::ScriptPosition at;
        at.kind = sb::ScriptPosition::Kind::Object;
        at.path = path;
        std::string error;
        EXPECT_FALSE(game.inputSystem().resolve(at, game.scene(), error)) << path;
        // The message must repeat the path as the script wrote it, with its @, so that it can be
        // found there.
        EXPECT_NE(error.find(std::string("@") + path), std::string::npos) << error;
    }
}

// px assumes the camera at the origin, so the expected value is worked out here. From (2, 1) the
// point lies 0.5 to the right and 0.5 below, which at 72 pixels per unit is 36 pixels each way
// from the screen centre.
TEST_F(InputStateTest, WorldPositionsGoThroughTheMainCamera) {
    game.find("Main Camera")->setPosition({2, 1, -10});
    ASSERT_TRUE(game.playScriptText("0 pointer-down world 2.5 0.5\n"));
    game.frames(1);
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(640 + 36, 360 + 36));
}

// A line that parses well but cannot be carried out, either because of the scene or because of the
// touches that are down.
struct FailingLine {
    const char* line;
    const char* message;
};

class ScriptFailureTest : public InputStateTest, public ::testing::WithParamInterface<FailingLine> {};

// These faults show only when the line is applied, so playScriptText still returns true and the
// failure comes from the frames that follow.
TEST_P(ScriptFailureTest, StopsTheRunNamingFileAndLine) {
    sb::LogCapture log(game.engine().log());
    // The failing line is the third of the text, with a comment before it that has to be counted.
    // The key line after it is there to show that the script stops.
    std::string text = std::string("0 pointer-move 1 1\n# a comment\n") + GetParam().line + "\n0.5 key A\n";
    ASSERT_TRUE(game.playScriptText(text));
    game.frames(3);
    ASSERT_TRUE(game.inputSystem().scriptFailed());
    // Text played without a file goes by the name "script" in messages.
    EXPECT_EQ(game.inputSystem().scriptError().rfind("script:3: ", 0), 0u)
        << game.inputSystem().scriptError();
    EXPECT_NE(game.inputSystem().scriptError().find(GetParam().message), std::string::npos)
        << game.inputSystem().scriptError();
    EXPECT_TRUE(log.contains("script:3: "));
    EXPECT_TRUE(game.engine().quitRequested());
    // Runs well past the 0.5 s of the key line, which would have been applied by now if the script
    // were still going.
    game.seconds(1);
    EXPECT_FALSE(in().keyPressed(SDLK_a)) << "nothing after the failed line is applied";
}

// Toolbar/ZoomIn does exist in this scene, so its click gets past the look-up and fails on the
// kind of object instead.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptFailureTest,
                         ::testing::Values(FailingLine{"0 pointer-down @Nobody",
                                                       "no active object matches @Nobody"},
                                           FailingLine{"0 click @Nobody", "no active object matches @Nobody"},
                                           FailingLine{"0 click @Toolbar/ZoomIn", "is not a UI object"},
                                           FailingLine{"0 touch-move 5 1 1", "no touch with id 5 is down"},
                                           FailingLine{"0 touch-end 5 1 1", "no touch with id 5 is down"}));

// A recording holds what was applied, not what was asked for: at most one move per pointer or
// touch and frame, and each position as screen pixels. The world point (1, 0) comes out as 712
// 360, and Big Box at (-2, -3) as 496 576, so a replay needs no look-ups.
TEST_F(InputStateTest, RecordingWritesAppliedEventsInScriptForm) {
    std::string file = tempFile("rec.txt");
    std::string error;
    ASSERT_TRUE(game.inputSystem().startRecording(file, error)) << error;
    ASSERT_TRUE(game.playScriptText("0.1 pointer-move 10 10\n"
                                    "0.1 pointer-move 11 12\n" // same frame: one line, the last place
                                    "0.2 pointer-move 11 12\n" // did not move: no line
                                    "0.3 pointer-down world 1 0\n"
                                    "0.3 touch-begin 9 5.5 6\n"
                                    "0.4 touch-move 9 7 6\n"
                                    "0.4 touch-move 9 8 6\n"
                                    "0.5 touch-end 9 8 6\n"
                                    "0.5 key F11\n"
                                    "0.6 pointer-up @Big Box\n"));
    // One second takes in the last line at 0.6 s.
    game.seconds(1);
    // Recording ends before the file is read, so the text below is the complete one.
    game.inputSystem().stopRecording();
    std::string text = readAll(file);
    std::filesystem::remove(file);

    std::vector<std::string> lines;
    std::istringstream ss(text);
    // Drops the comments and cuts each line after its first space, so "0.10000 pointer-move 11 12"
    // becomes "pointer-move 11 12" and the expected list can do without times.
    for (std::string l; std::getline(ss, l);)
        if (!l.empty() && l[0] != '#') lines.push_back(l.substr(l.find(' ') + 1));
    const std::vector<std::string> expected = {
        "pointer-move 11 12", "pointer-down 712 360", "touch-begin 9 5.5 6",
        "touch-move 9 8 6",   "touch-end 9 8 6",      "key F11",
        "pointer-up 496 576",
    };
    // Comparing whole lists also fails on extra lines, such as pointer lines written for the
    // touch, or a line for the move that went nowhere.
    EXPECT_EQ(lines, expected) << text;
    EXPECT_NE(text.find("0.10000 pointer-move 11 12"), std::string::npos)
        << "times from the scene start: " << text;
    // The seed comes from the default of fixtureOptions.
    EXPECT_NE(text.find("seed 3"), std::string::npos) << text;
}

// Plays live input while recording, then feeds the file to a second game and compares the pointer
// frame by frame. One line applied a frame early or late would shift the list.
TEST_F(InputStateTest, RecordedSessionReplaysToTheSameInput) {
    std::string file = tempFile("replay.txt");
    std::string error;
    ASSERT_TRUE(game.inputSystem().startRecording(file, error)) << error;
    std::vector<sb::Vec2> live;
    // Samples the position after each frame, and both runs use it so that their lists line up.
    auto step = [&](sb::TestGame& g, std::vector<sb::Vec2>& out) {
        g.frames(1);
        out.push_back(g.input().pointerPosition());
    };
    game.pointerMove({5, 5});
    step(game, live);
    game.pointerDown({6, 7});
    step(game, live);
    // A frame without events: the recording has no input for it, so the replay must leave this gap
    // by time alone.
    step(game, live);
    game.touchBegin(1, {50, 60});
    game.pointerMove({8, 9}); // applied after the touch took the pointer
    step(game, live);
    game.touchEnd(1, {70, 80});
    step(game, live);
    game.inputSystem().stopRecording();

    // A separate game with the same options and scene, so nothing of the live input state can help
    // the replay.
    sb::TestGame replay{fixtureOptions()};
    ASSERT_TRUE(replay.loadScene(Paths));
    ASSERT_TRUE(replay.playScript(file));
    std::vector<sb::Vec2> again;
    for (size_t i = 0; i < live.size(); ++i)
        step(replay, again);
    std::filesystem::remove(file);
    // Positions are compared exactly, which relies on the recording writing floats that read back
    // unchanged.
    EXPECT_EQ(again, live);
    // The same number of frames has to use up the whole script, so no event is left over for a
    // later frame.
    EXPECT_TRUE(replay.inputSystem().scriptDone());
}

} // namespace
