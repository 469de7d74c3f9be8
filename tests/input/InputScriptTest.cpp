// The --input script format: what each line reads as, and that every unreadable line is reported
// with its file and line before anything runs.
#include <sys/stat.h>

#include <cstdio>
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/InputScript.h"

namespace {

using sb::InputEventKind;
using sb::InputScript;
using sb::ScriptPosition;

// One script line and the single event it has to parse into. Rows that aim at an object fill path
// and leave x and y at 0; screen and world rows do the reverse. touchId is compared in every row,
// so mouse rows have to read as 0.
struct GoodLine {
    const char* text;
    double time;
    InputEventKind kind;
    ScriptPosition::Kind where;
    float x, y;
    const char* path;
    long long touchId;
};

class ScriptLineTest : public ::testing::TestWithParam<GoodLine> {};

// Parses each row as a whole script of one line, which is why the event's line number has to be 1:
// lines count from 1, not 0.
TEST_P(ScriptLineTest, ReadsAsWritten) {
    const GoodLine& g = GetParam();
    std::vector<std::string> errors;
    InputScript s = InputScript::parse(g.text, "t.txt", errors);
    // The message is built only when the assertion fails, so front() is not called on an empty
    // list. Both assertions here leave the test early, which keeps events[0] below within bounds.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(s.events.size(), 1u);
    const sb::ScriptEvent& e = s.events[0];
    EXPECT_DOUBLE_EQ(e.time, g.time);
    EXPECT_EQ(e.kind, g.kind);
    EXPECT_EQ(e.line, 1);
    EXPECT_EQ(e.at.kind, g.where);
    EXPECT_EQ(e.touchId, g.touchId);
    // Only the half of the position that its kind uses is compared; the other half of the row is
    // filler.
    if (g.where == ScriptPosition::Kind::Object) {
        EXPECT_EQ(e.at.path, g.path);
    } else {
        EXPECT_FLOAT_EQ(e.at.value.x, g.x);
        EXPECT_FLOAT_EQ(e.at.value.y, g.y);
    }
}

using K = InputEventKind;
using W = ScriptPosition::Kind;
// Besides one row or more for each pointer, touch and click event, the rows cover the spacing and
// number forms: a tab between words, leading blanks, a trailing carriage return, and "1e2 +5" read
// as 100 and 5. Object paths may hold a space, as in "Main Camera", yet the blanks and the comment
// after "telo1" are not part of the path.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLineTest,
    ::testing::Values(
        GoodLine{"0.50 pointer-down 640 360          # screen pixels", 0.5, K::PointerDown, W::Screen, 640,
                 360, "", 0},
        GoodLine{"0.55 pointer-move 700.5 300", 0.55, K::PointerMove, W::Screen, 700.5f, 300, "", 0},
        GoodLine{"0.60 pointer-up 700 300", 0.6, K::PointerUp, W::Screen, 700, 300, "", 0},
        GoodLine{"1.00 pointer-down world 0.5 -1.2", 1.0, K::PointerDown, W::World, 0.5f, -1.2f, "", 0},
        GoodLine{"1.20 pointer-move @Stick(Clone)/telo1   # comment", 1.2, K::PointerMove, W::Object, 0, 0,
                 "Stick(Clone)/telo1", 0},
        GoodLine{"2 click @Toolbar/ZoomIn", 2.0, K::Click, W::Object, 0, 0, "Toolbar/ZoomIn", 0},
        GoodLine{"2 click @Main Camera", 2.0, K::Click, W::Object, 0, 0, "Main Camera", 0},
        GoodLine{"3.00 touch-begin 1 640 360", 3.0, K::TouchBegin, W::Screen, 640, 360, "", 1},
        GoodLine{"3.10\ttouch-move 1 650 360", 3.1, K::TouchMove, W::Screen, 650, 360, "", 1},
        GoodLine{"3.20 touch-end 7 world 1 2", 3.2, K::TouchEnd, W::World, 1, 2, "", 7},
        GoodLine{"3.30 touch-cancel 2 @Bin", 3.3, K::TouchCancel, W::Object, 0, 0, "Bin", 2},
        GoodLine{"  0 pointer-move 1e2 +5\r", 0, K::PointerMove, W::Screen, 100, 5, "", 0}));

TEST(InputScript, KeysUseSdlNames) {
    std::vector<std::string> errors;
    // "Left Shift" shows that a key name may contain a space. "Ctrl+Z" splits into the key z and
    // the ctrl flag, while the plain "a" before it must leave that flag false.
    InputScript s = InputScript::parse(
        "4.00 key F11\n4.1 key Space\n4.2 key Left Shift\n4.3 key a\n4.4 key Ctrl+Z\n", "k.txt", errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(s.events.size(), 5u);
    EXPECT_FALSE(s.events[3].ctrl);
    EXPECT_EQ(s.events[4].keycode, SDLK_z);
    EXPECT_TRUE(s.events[4].ctrl) << "Ctrl held";
    EXPECT_EQ(sb::keyChordName(SDLK_z, true), "Ctrl+Z");
    EXPECT_EQ(s.events[0].keycode, SDLK_F11);
    EXPECT_EQ(s.events[1].keycode, SDLK_SPACE);
    EXPECT_EQ(s.events[2].keycode, SDLK_LSHIFT);
    EXPECT_EQ(s.events[3].keycode, SDLK_a);
    // A recording writes names that read back to the same key.
    for (int code : {int(SDLK_F11), int(SDLK_SPACE), int(SDLK_LSHIFT), int(SDLK_a), int(SDLK_KP_1)})
        EXPECT_EQ(sb::keycodeFromName(sb::keyNameOf(code)), code) << sb::keyNameOf(code);
}

TEST(InputScript, CommentsAndBlankLinesKeepLineNumbers) {
    std::vector<std::string> errors;
    InputScript s = InputScript::parse(
        "# header\n\n   \n0.1 pointer-down 1 2 # why\n#0.2 pointer-up 1 2\n0.3 pointer-up 1 2", "c.txt",
        errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].line, 4);
    EXPECT_EQ(s.events[1].line, 6);
}

struct BadLine {
    const char* text;
    const char* expected; // part of the message after "bad.txt:2: "
};

class BadScriptLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLineTest, NamesFileAndLine) {
    std::vector<std::string> errors;
    std::string text = std::string("0 pointer-move 1 1\n") + GetParam().text + "\n";
    InputScript::parse(text, "bad.txt", errors);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backward from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(errors[0].rfind("bad.txt:2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
}

// The number rows separate two refusals. 3e38 still fits in a float, so it reads as a number and
// fails the range check; 1e39 is beyond the largest float, about 3.4e38, and fails as a position,
// as nan and inf do. The wheel gives the same message for a word and for a count that is too
// large, 500.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptLineTest,
    ::testing::Values(BadLine{"soon pointer-down 1 2", "expected a time"},
                      BadLine{"-1 pointer-down 1 2", "expected a time"}, BadLine{"0.5", "expected an event"},
                      BadLine{"0.5 poke 1 2", "unknown event \"poke\""},
                      BadLine{"0.5 pointer-down 640", "expected a position"},
                      BadLine{"0.5 pointer-down x 2", "expected a position"},
                      BadLine{"0.5 pointer-down 1 2 3", "unexpected \"3\""},
                      BadLine{"0.5 pointer-down world 1", "expected a position"},
                      BadLine{"0.5 pointer-move @", "expected an object path"},
                      BadLine{"0.5 click 640 360", "click needs a button"},
                      BadLine{"0.5 touch-begin one 1 2", "expected a touch id"},
                      BadLine{"0.5 key", "expected a key name"},
                      BadLine{"0.5 key NoSuchKey", "unknown key name \"NoSuchKey\""},
                      BadLine{"0.5 pointer-move world 3e38 3e38",
                              "world positions must lie within -10000 to 10000"},
                      BadLine{"0.5 pointer-move world 1e39 0", "expected a position"},
                      BadLine{"0.5 pointer-down world nan 0", "expected a position"},
                      BadLine{"0.5 pointer-down inf 0", "expected a position"},
                      BadLine{"0.5 pointer-down 2e5 0", "screen positions must lie within"},
                      BadLine{"0.5 touch-move 1 world 0 -20000", "world positions must"},
                      BadLine{"0.5 wheel", "expected the notches turned"},
                      BadLine{"0.5 wheel up 640 360", "expected the notches turned"},
                      BadLine{"0.5 wheel 500 640 360", "expected the notches turned"},
                      BadLine{"0.5 wheel 1", "expected a position"}));

// The wheel: notches (fractions for smooth scrolling, negative toward the player), then where the
// mouse is, in any of the position forms.
TEST(InputScript, WheelLinesCarryNotchesAndPosition) {
    std::vector<std::string> errors;
    InputScript s = InputScript::parse("5 wheel 1 640 360\n5.5 wheel -0.25 world 1 -2\n6 wheel 2 @Bin\n",
                                       "w.txt", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].kind, InputEventKind::Wheel);
    EXPECT_EQ(s.events[0].wheel, 1);
    EXPECT_EQ(s.events[0].at.value, sb::Vec2(640, 360));
    // Exact comparison works here because -0.25 has an exact binary form.
    EXPECT_EQ(s.events[1].wheel, -0.25f);
    EXPECT_EQ(s.events[1].at.kind, ScriptPosition::Kind::World);
    EXPECT_EQ(s.events[2].at.path, "Bin");
}

TEST(InputScript, EveryBadLineIsReported) {
    std::vector<std::string> errors;
    InputScript::parse("x\n0 pointer-down 1 1\ny\n", "many.txt", errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("many.txt:1: ", 0), 0u);
    EXPECT_EQ(errors[1].rfind("many.txt:3: ", 0), 0u);
}

TEST(InputScript, UnreadableFileIsAnError) {
    std::vector<std::string> errors;
    InputScript::load("/nonexistent/script.txt", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/script.txt"), std::string::npos);
}

// Opening a pipe that nobody writes to can block, and /dev/zero has no end, so a loader that
// simply read them would hang here instead of failing. The temporary directory is the third kind
// of path that is refused.
TEST(InputScript, DevicesAndPipesAreRefusedByName) {
    std::string fifo = ::testing::TempDir() + "stickbox-script-fifo";
    // mkfifo fails if the path exists, and a run that stopped at an assertion in the loop leaves
    // its pipe behind.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {std::string("/dev/zero"), fifo, ::testing::TempDir()}) {
        std::vector<std::string> errors;
        InputScript::load(file, errors);
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_EQ(errors[0].rfind(file + ": cannot use it as the input script", 0), 0u) << errors[0];
    }
    std::remove(fifo.c_str());
}

// The comparison is exact, so the text must carry enough digits to name the same float again, for
// 1234.5678f as well as for 1e-7f.
TEST(InputScript, FloatsRoundTripInRecordings) {
    for (float v : {0.0f, 640.0f, 0.1f, -1.2f, 1234.5678f, 1e-7f})
        EXPECT_EQ(std::stof(sb::formatFloat(v)), v);
    // A whole number is written without a decimal point or trailing zeros.
    EXPECT_EQ(sb::formatFloat(640), "640");
}

} // namespace
