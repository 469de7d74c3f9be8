// The camera's touch and mouse conventions in the play scene: two fingers pinch to zoom and drag to
// pan at any time, within the toolbar's zoom limits and the pan's reach; a finger on the figure still
// drags it, and one just beside a thin limb takes it; a finger on a control is the control's; pan
// mode drags with the mouse; the wheel zooms about the mouse; all of them while paused too, the world
// standing still; and a recorded pinch replays to the very same view.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "PlayFixture.h"
#include "core/CameraGestures.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody2D.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

// Open play area of the test game's 1280x720 screen: below the drawer, above the toolbar, beside
// the figure.
constexpr sb::Vec2 kCentre{900, 470};

sb::Vec2 cameraAt(PlayScene& p) {
    return p.camera()->gameObject().position().xy();
}

/// The world point under a screen point now.
sb::Vec2 worldAt(PlayScene& p, sb::Vec2 screen) {
    return p.camera()->screenToWorld({screen.x, screen.y, 0}).xy();
}

/// Two fingers down around `mid`, `spread` pixels apart side by side, moved in `steps` frames to
/// `spreadTo` apart around `midTo`. The fingers stay down.
void pinch(PlayScene& p, sb::Vec2 mid, float spread, sb::Vec2 midTo, float spreadTo, int steps = 6) {
    p.game.touchBegin(1, {mid.x - spread / 2, mid.y});
    p.game.touchBegin(2, {mid.x + spread / 2, mid.y});
    p.game.frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float k = float(i) / float(steps);
        const sb::Vec2 m = mid + (midTo - mid) * k;
        const float s = spread + (spreadTo - spread) * k;
        p.game.touchMove(1, {m.x - s / 2, m.y});
        p.game.touchMove(2, {m.x + s / 2, m.y});
        p.game.frames(1);
    }
}

void lift(PlayScene& p, std::initializer_list<long long> ids) {
    for (long long id : ids)
        p.game.touchEnd(id, {10, 10});
    p.game.frames(1);
}

struct PinchCase {
    const char* name;
    float spread, spreadTo; // the fingers' distance before and after, in pixels
    sb::Vec2 midShift;      // how far their midpoint moves, in pixels
    float size;             // the camera's size afterwards
};

void PrintTo(const PinchCase& c, std::ostream* os) {
    *os << c.name;
}

class Pinch : public ::testing::TestWithParam<PinchCase> {};

} // namespace

// The view's size follows the fingers' distance within the toolbar's limits (3 to 10), and the world
// point under their midpoint when they came down stays under it, wherever the midpoint goes.
TEST_P(Pinch, ZoomsAndPansWithinTheLimits) {
    const PinchCase& c = GetParam();
    PlayScene p;
    ASSERT_TRUE(p.start());
    const sb::Vec2 mid = kCentre;
    const sb::Vec2 anchor = worldAt(p, mid);
    pinch(p, mid, c.spread, mid + c.midShift, c.spreadTo);
    CameraGestures* g = p.camera()->gameObject().getComponent<CameraGestures>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->twoFingers);
    EXPECT_NEAR(p.camera()->orthographicSize, c.size, 1e-4f) << c.name;
    EXPECT_NEAR(p.display()->orthSize, c.size, 1e-4f)
        << "the zoom's target follows, for the toolbar and saves";
    const sb::Vec2 under = worldAt(p, mid + c.midShift);
    EXPECT_NEAR(under.x, anchor.x, 1e-3f) << c.name;
    EXPECT_NEAR(under.y, anchor.y, 1e-3f) << c.name;

    // Lifting ends the gesture where it stands.
    const sb::Vec2 before = cameraAt(p);
    lift(p, {1, 2});
    EXPECT_FALSE(g->twoFingers);
    EXPECT_EQ(cameraAt(p), before);
    EXPECT_NEAR(p.camera()->orthographicSize, c.size, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, Pinch,
                         ::testing::Values(PinchCase{"Apart", 200, 250, {0, 0}, 4},
                                           PinchCase{"Together", 200, 160, {0, 0}, 6.25f},
                                           PinchCase{"FarApartStopsAtTheNearLimit", 100, 400, {0, 0}, 3},
                                           PinchCase{"FarTogetherStopsAtTheFarLimit", 400, 60, {0, 0}, 10},
                                           PinchCase{"TwoFingerPan", 200, 200, {-150, 80}, 5},
                                           PinchCase{"PanWhilePinching", 200, 250, {120, -60}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two fingers dragged far pan the camera only as far as the pan reaches (x -25 to 25).
TEST(TwoFingerPan, StopsWhereThePanEnds) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    for (int i = 0; i < 8; ++i) {
        pinch(p, {1100, kCentre.y}, 200, {300, kCentre.y}, 200, 4);
        lift(p, {1, 2});
    }
    EXPECT_NEAR(cameraAt(p).x, 25, 1e-3f);
    EXPECT_NEAR(p.camera()->orthographicSize, 5, 1e-4f);
}

// A pinch takes over from a toolbar zoom run and from a pan-mode drag.
TEST(Pinch, EndsTheToolbarsZoomRun) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.game.click("Toolbar/ZoomIn"));
    ASSERT_TRUE(p.display()->zoomIn);
    pinch(p, kCentre, 200, kCentre, 100);
    EXPECT_FALSE(p.display()->zoomIn);
    const float size = p.camera()->orthographicSize;
    EXPECT_GT(size, 9) << "the fingers drew together: the view widened to about twice its size";
    p.game.frames(5);
    EXPECT_EQ(p.camera()->orthographicSize, size) << "the run does not come back";
    lift(p, {1, 2});
}

// A finger that starts on the figure drags it while other fingers are down; two more fingers pinch
// meanwhile, and the figure stays held.
TEST(Pinch, AFingerOnTheFigureStillDragsIt) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.game.seconds(0.5f);
    sb::GameObject* body = p.part(1);
    const sb::Vec2 on = p.game.worldToScreen(body->position().xy());
    p.game.touchBegin(7, on);
    p.game.frames(2);
    ASSERT_EQ(p.display()->pressedInst.get(), body) << "the first finger holds the body";

    // A second finger alone: no gesture, and the held body follows its finger.
    const sb::Vec2 camera = cameraAt(p);
    p.game.touchBegin(8, {1000, 470});
    p.game.frames(1);
    const sb::Vec2 target = worldAt(p, {on.x - 120, on.y - 150});
    for (int i = 0; i < 20; ++i) {
        p.game.touchMove(7, {on.x - 120, on.y - 150});
        p.game.touchMove(8, {1000 - float(i) * 10, 470});
        p.game.frames(1);
    }
    EXPECT_EQ(cameraAt(p), camera) << "one free finger does not pan";
    EXPECT_EQ(p.camera()->orthographicSize, 5);
    EXPECT_LT((body->position().xy() - target).length(), 0.3f) << "the body follows its finger";

    // Two free fingers pinch while the first still holds the body.
    p.game.touchBegin(9, {1100, 520});
    p.game.frames(1);
    for (int i = 1; i <= 5; ++i) {
        p.game.touchMove(8, {810 - float(i) * 20, 470});
        p.game.touchMove(9, {1100 + float(i) * 20, 520});
        p.game.frames(1);
    }
    EXPECT_LT(p.camera()->orthographicSize, 5) << "fingers 8 and 9 pinched";
    EXPECT_EQ(p.display()->pressedInst.get(), body) << "still held";
    lift(p, {7, 8, 9});
    EXPECT_FALSE(p.display()->pressedInst);
}

// A finger that went down on a control stays the control's: with one more finger in the world there
// is no gesture.
TEST(Pinch, AFingerOnAControlDoesNotJoin) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    std::string error;
    auto button = p.game.inputSystem().uiClickPoint(p.game.scene(), "Toolbar/ZoomOut", error);
    ASSERT_TRUE(button) << error;
    p.game.touchBegin(1, *button);
    p.game.touchBegin(2, kCentre);
    p.game.frames(1);
    for (int i = 1; i <= 5; ++i) {
        p.game.touchMove(2, {kCentre.x + float(i) * 40, kCentre.y - float(i) * 20});
        p.game.frames(1);
    }
    EXPECT_EQ(cameraAt(p), sb::Vec2(0, 0));
    EXPECT_EQ(p.camera()->orthographicSize, 5);
    // Lifted off the button, so it does not click either.
    p.game.touchEnd(1, {640, 100});
    p.game.touchEnd(2, kCentre);
    p.game.frames(1);
}

// Pan mode drags the view with the mouse exactly as with a finger; a press on a control does not
// pan.
TEST(PanMode, DragsWithTheMouse) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.game.click("Toolbar/Move"));
    ASSERT_TRUE(p.display()->move);
    const float ppu = p.camera()->pixelsPerUnit();
    p.game.pointerDown(kCentre);
    p.game.frames(1);
    EXPECT_TRUE(p.display()->pressedMove);
    p.game.pointerMove({kCentre.x + 2 * ppu, kCentre.y - 1 * ppu});
    p.game.frames(1);
    EXPECT_NEAR(cameraAt(p).x, -2, 1e-3f);
    EXPECT_NEAR(cameraAt(p).y, -1, 1e-3f);
    p.game.pointerUp({kCentre.x + 2 * ppu, kCentre.y - 1 * ppu});
    p.game.frames(1);
    EXPECT_FALSE(p.display()->pressedMove);
    const sb::Vec2 after = cameraAt(p);
    p.game.pointerMove({100, 100});
    p.game.frames(1);
    EXPECT_EQ(cameraAt(p), after) << "the mouse moving unpressed pans nothing";

    std::string error;
    auto button = p.game.inputSystem().uiClickPoint(p.game.scene(), "Toolbar/Recall", error);
    ASSERT_TRUE(button) << error;
    p.game.pointerDown(*button);
    p.game.frames(1);
    EXPECT_FALSE(p.display()->pressedMove) << "a press on a control is the control's";
    p.game.pointerMove({button->x + 300, button->y - 300});
    p.game.frames(1);
    EXPECT_EQ(cameraAt(p), after);
    p.game.pointerUp({button->x + 300, button->y - 300});
    p.game.frames(1);
}

struct WheelCase {
    const char* name;
    float notches;
    float size;
};

void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << c.name;
}

class Wheel : public ::testing::TestWithParam<WheelCase> {};

// The wheel zooms about the point under the mouse, within the toolbar's limits; over a control it
// does nothing.
TEST_P(Wheel, ZoomsAboutTheMouse) {
    const WheelCase& c = GetParam();
    PlayScene p;
    ASSERT_TRUE(p.start());
    const sb::Vec2 mouse{900, 450};
    const sb::Vec2 under = worldAt(p, mouse);
    p.game.wheel(c.notches, mouse);
    p.game.frames(1);
    EXPECT_NEAR(p.camera()->orthographicSize, c.size, 1e-4f);
    EXPECT_NEAR(worldAt(p, mouse).x, under.x, 1e-3f);
    EXPECT_NEAR(worldAt(p, mouse).y, under.y, 1e-3f);

    std::string error;
    auto button = p.game.inputSystem().uiClickPoint(p.game.scene(), "Toolbar/ZoomIn", error);
    ASSERT_TRUE(button) << error;
    p.game.wheel(c.notches, *button);
    p.game.frames(1);
    EXPECT_NEAR(p.camera()->orthographicSize, c.size, 1e-4f) << "over a control";
}

INSTANTIATE_TEST_SUITE_P(Table, Wheel,
                         ::testing::Values(WheelCase{"OneNotchIn", 1, 5 / 1.15f},
                                           WheelCase{"TwoNotchesOut", -2, 5 * 1.15f * 1.15f},
                                           WheelCase{"HalfANotch", 0.5f, 5 / std::sqrt(1.15f)},
                                           WheelCase{"FarInStopsAtThree", 30, 3},
                                           WheelCase{"FarOutStopsAtTen", -30, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pinch and a two-finger pan recorded live replay, from the script the recording wrote, to the very
// same camera; moves of two fingers in one frame are one line each.
TEST(GestureRecording, APinchReplaysIdentically) {
    TempSettingsFile recordingName; // a unique temporary path, used for the recording
    const std::string file = recordingName.path() + ".txt";
    sb::Vec3 recorded;
    float recordedSize = 0;
    {
        PlayScene p;
        ASSERT_TRUE(p.start());
        std::string error;
        ASSERT_TRUE(p.game.inputSystem().startRecording(file, error)) << error;
        p.game.frames(3);
        p.game.touchBegin(1, {500.25f, 460});
        p.game.touchBegin(2, {780.5f, 461});
        p.game.frames(1);
        for (int i = 1; i <= 12; ++i) {
            // Each finger sends two moves a frame, in turn, as a touch screen does.
            const float f = float(i);
            p.game.touchMove(1, {500.25f - f * 7.1f, 460 + f * 3.3f});
            p.game.touchMove(2, {780.5f + f * 5.7f, 461 - f * 1.9f});
            p.game.touchMove(1, {500.25f - f * 9.7f, 460 + f * 4.1f});
            p.game.touchMove(2, {780.5f + f * 8.3f, 461 - f * 2.3f});
            p.game.frames(1);
        }
        p.game.touchEnd(2, {880, 440});
        p.game.frames(1);
        p.game.wheel(-1.5f, {300, 450});
        p.game.touchEnd(1, {380, 510});
        p.game.frames(2);
        p.game.inputSystem().stopRecording();
        recorded = p.camera()->gameObject().position();
        recordedSize = p.camera()->orthographicSize;
        ASSERT_NE(recordedSize, 5);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    int moves = 0;
    for (std::string line; std::getline(text, line);)
        if (line.find("touch-move") != std::string::npos) ++moves;
    EXPECT_EQ(moves, 24) << "one move line per finger and frame:\n" << text.str();
    EXPECT_NE(text.str().find(" wheel -1.5 300 450"), std::string::npos) << text.str();

    PlayScene replay;
    ASSERT_TRUE(replay.start());
    ASSERT_TRUE(replay.game.playScript(file));
    replay.game.frames(3 + 1 + 12 + 1 + 2);
    std::filesystem::remove(file);
    EXPECT_EQ(replay.camera()->gameObject().position(), recorded);
    EXPECT_EQ(replay.camera()->orthographicSize, recordedSize);
}

struct ReachCase {
    const char* name;
    bool finger;  // a finger, or the mouse
    float beside; // pixels right of the figure's outer edge (its right arm) at the chest
    bool grabbed;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class FingerReach : public ::testing::TestWithParam<ReachCase> {};

// A fingertip covers more than its centre: on a 320-dpi phone held upright a finger that lands up to
// 3 mm (38 px) beside a limb takes it; the mouse points exactly, and a finger farther off takes
// nothing.
TEST_P(FingerReach, AFingerBesideALimbTakesIt) {
    const ReachCase& c = GetParam();
    PlayScene p;
    ASSERT_TRUE(p.game.loadScene(1));
    p.game.engine().setScreenSize({720, 1280});
    p.game.engine().setDpi(320);
    p.game.frames(1);
    p.game.seconds(0.5f);
    const sb::Vec2 chest = p.part(1)->position().xy();
    const float ppu = p.camera()->pixelsPerUnit();
    // The arm's outer edge: 0.17 out from the middle plus half its 0.13 width.
    const sb::Vec2 at = p.game.worldToScreen({chest.x + 0.235f + c.beside / ppu, chest.y});
    if (c.finger)
        p.game.touchBegin(1, at);
    else
        p.game.pointerDown(at);
    p.game.frames(2);
    sb::GameObject* held = p.display()->pressedInst.get();
    EXPECT_EQ(held != nullptr, c.grabbed) << c.name;
    if (held) {
        EXPECT_EQ(held->parent(), p.figure()) << held->name();
    }
    if (c.finger)
        p.game.touchEnd(1, at);
    else
        p.game.pointerUp(at);
    p.game.frames(1);
}

INSTANTIATE_TEST_SUITE_P(Table, FingerReach,
                         ::testing::Values(ReachCase{"FingerJustBeside", true, 6, true},
                                           ReachCase{"FingerTwoMillimetresOff", true, 25, true},
                                           ReachCase{"FingerFiveMillimetresOff", true, 63, false},
                                           ReachCase{"MouseJustBeside", false, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Paused, the world stands still but the view still answers: a pinch, two fingers panning, the
// wheel, the toolbar's zoom run and pan mode's mouse drag each move the camera, and no part of the
// figure moves, its clock neither.
TEST(Paused, TheViewStillAnswersWhileTheWorldStandsStill) {
    struct Case {
        const char* name;
        std::function<void(PlayScene&)> act;
        bool zooms; // else it pans
    };
    const Case cases[] = {
        {"pinch apart",
         [](PlayScene& p) {
             pinch(p, kCentre, 100, kCentre, 200);
             lift(p, {1, 2});
         },
         true},
        {"two fingers pan",
         [](PlayScene& p) {
             pinch(p, kCentre, 150, kCentre + sb::Vec2{-120, 60}, 150);
             lift(p, {1, 2});
         },
         false},
        {"wheel",
         [](PlayScene& p) {
             p.game.wheel(2, kCentre);
             p.game.frames(1);
         },
         true},
        {"toolbar zoom in",
         [](PlayScene& p) {
             ASSERT_TRUE(p.game.click("Toolbar/ZoomIn"));
             p.game.frames(20);
         },
         true},
        {"pan mode with the mouse",
         [](PlayScene& p) {
             ASSERT_TRUE(p.game.click("Toolbar/Move"));
             p.game.pointerDown(kCentre);
             p.game.frames(1);
             p.game.pointerMove(kCentre + sb::Vec2{150, -80});
             p.game.frames(1);
             p.game.pointerUp(kCentre + sb::Vec2{150, -80});
             p.game.frames(1);
         },
         false},
    };
    for (const Case& c : cases) {
        PlayScene p;
        ASSERT_TRUE(p.start());
        // Thrown, so a world that ran on would move it.
        for (int i = 0; i < p.figure()->childCount(); ++i)
            if (auto* rb = p.part(i)->getComponent<sb::Rigidbody2D>()) rb->setVelocity({3, 8});
        ASSERT_TRUE(p.game.click("TimeBar/Pause"));
        ASSERT_TRUE(p.game.engine().timeHeld()) << c.name;
        std::vector<sb::Vec3> parts;
        for (int i = 0; i < p.figure()->childCount(); ++i)
            parts.push_back(p.part(i)->position());
        const float size = p.camera()->orthographicSize;
        const sb::Vec2 at = cameraAt(p);
        const double time = p.game.scene().time();

        c.act(p);
        if (c.zooms)
            EXPECT_LT(p.camera()->orthographicSize, size - 0.3f) << c.name << ": zoomed in";
        else
            EXPECT_GT((cameraAt(p) - at).length(), 0.5f) << c.name << ": panned";
        EXPECT_TRUE(p.game.engine().timeHeld()) << c.name;
        EXPECT_EQ(p.game.scene().time(), time) << c.name << ": the clock stood still";
        for (int i = 0; i < p.figure()->childCount(); ++i)
            EXPECT_EQ(p.part(i)->position(), parts[size_t(i)]) << c.name << ": part " << i << " moved";
    }
}
