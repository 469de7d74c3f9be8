// Live SDL events as a windowed run reads them: mouse and fingers drive the pointer once each (SDL's
// mouse copies of touches are ignored), keys, quit, focus loss, and the recording they make.
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "InputFixture.h"
#include "platform/app/App.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

using namespace sbtest;
using sb::TouchPhase;

// Each test pushes hand-made SDL events into the real SDL queue, runs frames of a windowed engine
// so its input system drains that queue, and then checks the resulting input state or the
// recording file. Nothing changes between a push and the next frame(), so all events pushed before
// one frame() count as the same frame. SetUp builds a new engine with a loaded scene for each
// test. The tests share state through the engine, a raw pointer to its input system and a count of
// events heard.
class LiveEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the event queue: these events are pushed by the test, not read from a device.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // headless is off because these tests need the engine to take its input from the SDL
        // queue, as a run with a window does.
        sb::EngineOptions o;
        o.assetsDir = inputData() + "/assets";
        o.settingsPath = ":memory:";
        o.headless = false;
        engine = std::make_unique<sb::Engine>(o);
        sb::registerEngineComponents(engine->registry());
        registerInputProbes(engine->registry());
        auto in = std::make_unique<sb::InputSystem>(*engine, false);
        // The raw pointer is taken before the move below empties `in`; from then on the engine
        // owns the system.
        input = in.get();
        engine->addSubsystem(std::move(in));
        engine->addSubsystem(std::make_unique<sb::PhysicsSystem>());
        ASSERT_TRUE(engine->loadScene(Hover));
        // The listener captures `this`, which holds because TearDown destroys the engine while the
        // fixture is still alive.
        engine->input().eventListeners.push_back([this](const SDL_Event&) { ++heard; });
    }
    void TearDown() override {
        // The engine goes first, while SDL is still up; `input` dangles from here on.
        engine.reset();
        SDL_Quit();
    }
    // SDL copies the event into its queue, so a local is enough. SDL_PushEvent returns 1 when
    // queued, 0 when filtered out and a negative number on error. A failed ASSERT leaves this
    // helper only, and the test carries on.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // A `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks the copies SDL makes
    // out of touches.
    void mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e;
        // SDL_Event is a union, so it is zeroed whole: fields not set below then read as 0 and not
        // as stack garbage.
        std::memset(&e, 0, sizeof e);
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Sends key-downs only; no test here pushes a key-up.
    void key(SDL_Keycode k, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    // The fixed step makes recorded times predictable: the nth frame ends at n/60 s, so the third
    // is 0.05000.
    void frame() { engine->runFrame(1.0f / 60.0f); }
    sb::Input& in() { return engine->input(); }

    std::unique_ptr<sb::Engine> engine;
    // Not owned; valid until the engine is reset.
    sb::InputSystem* input = nullptr;
    int heard = 0;
};

TEST_F(LiveEventsTest, MouseDrivesThePointer) {
    mouseMove(10, 20);
    frame();
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(10, 20));
    mouseButton(true, 100, 50, SDL_BUTTON_RIGHT);
    frame();
    EXPECT_FALSE(in().pointerHeld()) << "only the left button is the pointer's";
    mouseButton(true, 100, 50);
    frame();
    EXPECT_TRUE(in().pointerDown());
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(100, 50));
    mouseButton(false, 110, 55);
    frame();
    EXPECT_TRUE(in().pointerUp());
    // One move, the right press, the left press and the left release make 4: the right press is
    // heard although it leaves the pointer alone.
    EXPECT_EQ(heard, 4) << "every event reaches the listeners";
}

TEST_F(LiveEventsTest, FingerDrivesThePointerAndSdlsMouseCopiesAreIgnored) {
    // Finger positions are fractions of the window (1280x720 here).
    finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f);
    // SDL sends such copies at the finger's own place, here 0.5 × 1280 = 640 and 0.25 × 720 = 180.
    mouseButton(true, 640, 180, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    mouseMove(640, 180, SDL_TOUCH_MOUSEID);
    frame();
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().touch(0).id, 42);
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in().touch(0).position, sb::Vec2(640, 180));
    EXPECT_TRUE(in().pointerDown());
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(640, 180));

    finger(SDL_FINGERMOTION, 42, 0.25f, 0.5f);
    mouseMove(5, 5); // a real mouse moving while a finger holds the pointer
    frame();
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Moved);
    // The finger's place, 0.25 × 1280 and 0.5 × 720, wins over the mouse's (5, 5), although the
    // mouse event came later.
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(320, 360));

    finger(SDL_FINGERUP, 42, 0.25f, 0.5f);
    mouseButton(false, 320, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in().pointerUp());
    // An ended touch stays listed for the frame that reports its end, and this extra frame drops
    // it.
    frame();
    EXPECT_EQ(in().touchCount(), 0);
    EXPECT_FALSE(in().pointerUp()) << "the mouse copy of the lift did not release again";
}

TEST_F(LiveEventsTest, FocusLossCancelsTouchesAndReleasesThePointer) {
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    frame();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    // Cancelled touches are still listed for one frame, so that game code can see the phase.
    ASSERT_EQ(in().touchCount(), 2);
    for (const sb::Touch& t : in().touches())
        EXPECT_EQ(t.phase, TouchPhase::Cancelled);
    EXPECT_TRUE(in().pointerUp());
    EXPECT_FALSE(in().pointerHeld());
    // The lifts that come after the window returns belong to touches no longer tracked.
    finger(SDL_FINGERUP, 1, 0.1f, 0.1f);
    frame();
    EXPECT_EQ(in().touchCount(), 0);
    EXPECT_FALSE(in().pointerUp());
}

TEST_F(LiveEventsTest, KeysWithoutRepeatsAndQuit) {
    key(SDLK_F12);
    // A repeat in the same frame as the real press must not undo that press.
    key(SDLK_F12, true);
    frame();
    EXPECT_TRUE(in().keyPressed(SDLK_F12));
    key(SDLK_F12, true);
    frame();
    EXPECT_FALSE(in().keyPressed(SDLK_F12)) << "a held key's repeats are no presses";
    EXPECT_FALSE(engine->quitRequested());
    SDL_Event q;
    std::memset(&q, 0, sizeof q);
    q.type = SDL_QUIT;
    push(q);
    frame();
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(LiveEventsTest, LiveHoverUsesTheSamePointer) {
    // SDL mouse positions are whole pixels, hence the casts.
    mouseMove(int(px(-1, 1.5f).x), int(px(-1, 1.5f).y));
    frame();
    ASSERT_NE(input->hovered(), nullptr);
    EXPECT_EQ(input->hovered()->name(), "Back");
    windowEvent(SDL_WINDOWEVENT_LEAVE);
    frame();
    EXPECT_EQ(input->hovered(), nullptr) << "a mouse that left the window hovers nothing";
}

TEST_F(LiveEventsTest, RecordingOfALiveSession) {
    // The process id keeps test processes running side by side off each other's file.
    std::string file =
        (std::filesystem::temp_directory_path() / ("stickbox-live-" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::string error;
    ASSERT_TRUE(input->startRecording(file, error)) << error;
    mouseMove(1, 1);
    mouseMove(2, 2);
    mouseMove(3, 3); // one line per frame: the last place
    frame();
    mouseMove(3, 3); // did not move: no line
    frame();
    mouseButton(true, 3, 3);
    mouseMove(4, 4);
    mouseButton(false, 4, 4);
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f);
    finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
    key(SDLK_F11);
    // The modifier state already contains Ctrl when Ctrl itself goes down, so the recorder must
    // not write this as a chord of Ctrl with itself.
    key(SDLK_LCTRL, false, KMOD_LCTRL); // Ctrl on its own is itself; with Z it is a chord
    key(SDLK_z, false, KMOD_LCTRL);
    frame();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    input->stopRecording();

    std::ifstream f(file);
    std::vector<std::string> lines;
    // Blank lines and lines starting with # are skipped, so only the recorded events are compared.
    for (std::string l; std::getline(f, l);)
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::filesystem::remove(file);
    // The second frame, at 0.03333, has no line since nothing changed in it. Finger 7 moves twice
    // in the third frame, but only its last place is written: 0.75 × 1280 = 960.
    const std::vector<std::string> expected = {
        "0.01667 pointer-move 3 3",
        "0.05000 pointer-down 3 3",
        "0.05000 pointer-move 4 4",
        "0.05000 pointer-up 4 4",
        "0.05000 touch-begin 7 640 360",
        "0.05000 touch-move 7 960 360",
        "0.05000 key F11",
        "0.05000 key Left Ctrl",
        "0.05000 key Ctrl+Z",
        "0.06667 touch-cancel 7 960 360", // which also lets the pointer go
    };
    EXPECT_EQ(lines, expected);
}

// The wheel: notches with their fractions, turned back on a flipped wheel, where the mouse is; a
// touch pad's copies are ignored. Two live fingers moving in turn make one line each a frame, and
// the first finger down is the pointer's until it lifts.
TEST_F(LiveEventsTest, WheelAndTwoFingersLive) {
    std::string file =
        (std::filesystem::temp_directory_path() / ("stickbox-wheel-" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::string error;
    ASSERT_TRUE(input->startRecording(file, error)) << error;
    auto wheel = [&](float y, Uint32 direction, int x, int at, Uint32 which = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        // The fraction is only in preciseY, as y is cut to 1. Reading y would make the sum below 1
        // - 1 = 0 and not 0.5.
        e.wheel.preciseY = y;
        e.wheel.y = int(y);
        e.wheel.direction = direction;
        e.wheel.mouseX = x;
        e.wheel.mouseY = at;
        push(e);
    };
    wheel(1.5f, SDL_MOUSEWHEEL_NORMAL, 300, 200);
    wheel(1, SDL_MOUSEWHEEL_FLIPPED, 300, 200);
    wheel(4, SDL_MOUSEWHEEL_NORMAL, 300, 200, SDL_TOUCH_MOUSEID);
    frame();
    // 1.5 plus the flipped notch, counted as -1, gives 0.5; the touch copy's 4 is left out. The
    // recording still gets a line for each of the two notches, not their sum.
    EXPECT_FLOAT_EQ(in().wheel(), 0.5f);
    EXPECT_EQ(in().pointerPosition(), sb::Vec2(300, 200));
    frame();
    EXPECT_EQ(in().wheel(), 0) << "a frame's turn lasts that frame";

    finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 4, 0.75f, 0.5f);
    frame();
    EXPECT_EQ(in().pointerTouch(), 3);
    // The two fingers' motions alternate, so merging only neighbouring events would not be enough:
    // each finger's last place has to be kept apart. They end at 0.1 × 1280 = 128 and 0.9 × 1280 =
    // 1152.
    for (float k : {0.2f, 0.15f, 0.1f}) {
        finger(SDL_FINGERMOTION, 3, k, 0.5f);
        finger(SDL_FINGERMOTION, 4, 1 - k, 0.5f);
    }
    frame();
    // Lifts where the finger last was, so the recording shows an end with no further move before
    // it.
    finger(SDL_FINGERUP, 3, 0.1f, 0.5f);
    frame();
    EXPECT_FALSE(in().pointerTouch()) << "the second finger does not become the pointer";
    finger(SDL_FINGERUP, 4, 0.9f, 0.5f);
    frame();
    input->stopRecording();

    std::ifstream f(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);)
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    std::filesystem::remove(file);
    const std::vector<std::string> expected = {
        "0.01667 wheel 1.5 300 200",     "0.01667 wheel -1 300 200",     "0.05000 touch-begin 3 320 360",
        "0.05000 touch-begin 4 960 360", "0.06667 touch-move 3 128 360", "0.06667 touch-move 4 1152 360",
        "0.08333 touch-end 3 128 360",   "0.10000 touch-end 4 1152 360",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
