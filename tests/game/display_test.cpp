// The game controller: beginning of play, camera zoom and pan, the ad-ready timer.
#include <algorithm>
#include <climits>
#include <ostream>

#include <sqlite3.h>

#include "PlayFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {
sb::GameObject* overlay(sb::GameObject* root, int i, int j) {
    return root->child(i)->child(j);
}
} // namespace

// Stored armor and background come back at the beginning of play.
struct StoredLook {
    int armor; // -1: not stored
    int bg;    // -1: not stored
    int cash;  // -1: not stored
};
std::ostream& operator<<(std::ostream& o, const StoredLook& c) {
    return o << "Armor " << c.armor << ", BG " << c.bg << ", cash " << c.cash;
}
class BeginningOfPlay : public ::testing::TestWithParam<StoredLook> {};

TEST_P(BeginningOfPlay, RestoresArmorBackgroundAndCash) {
    TempSettingsFile file;
    {
        sb::Settings s(file.path());
        if (GetParam().armor >= 0) s.setInt("Armor", GetParam().armor);
        if (GetParam().bg >= 0) s.setInt("BG", GetParam().bg);
        if (GetParam().cash >= 0) s.setInt("cash", GetParam().cash);
    }
    PlayScene p(gameOptions(3, file.path()));
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::GameObject* root = p.figure();
    ASSERT_EQ(root->name(), "Stick(Clone)");
    EXPECT_EQ(root->position().xy(), (sb::Vec2{0, -1.5f}));
    EXPECT_EQ(root->child(1)->name(), "telo1");

    sb::GameObject* overlays[5] = {overlay(root, 1, 1), overlay(root, 2, 1), overlay(root, 3, 0),
                                   overlay(root, 4, 0), overlay(root, 5, 1)};
    int armor = std::max(GetParam().armor, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(overlays[i]->activeSelf(), armor != 0) << "overlay " << i;
    if (armor != 0) {
        int k = 3 * armor;
        int expected[5] = {k - 3, k - 2, k - 2, k - 1, k - 1};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(spriteOf(overlays[i]), d->skins[size_t(expected[i])].get()) << i;
    }
    int bg = GetParam().bg >= 0 ? GetParam().bg : 1;
    EXPECT_EQ(spriteOf(d->bg.get()), d->bgSprite[size_t(bg - 1)].get());
    EXPECT_EQ(d->cashText->text, std::to_string(std::max(GetParam().cash, 0)));
    EXPECT_EQ(d->plusGift, 0);
    EXPECT_EQ(d->globalGame, "https://play.google.com/store/apps/details?id=com.stickbox.game");
}

INSTANTIATE_TEST_SUITE_P(Table, BeginningOfPlay,
                         ::testing::Values(StoredLook{-1, -1, -1}, StoredLook{2, 3, 250}, StoredLook{1, 2, 0},
                                           StoredLook{3, 1, 9999}, StoredLook{0, 2, 5}));

// On iOS the store link is the iOS one and the frame rate is asked for; elsewhere neither.
TEST(BeginningOfPlayPlatform, IosTakesItsStoreLinkAndFrameRate) {
    struct Case {
        const char* platform;
        const char* link;
        int fps;
    };
    for (Case c : {Case{"ios", "https://apps.apple.com/app/stickbox/id0000000000", 60},
                   Case{"android", "https://play.google.com/store/apps/details?id=com.stickbox.game", 25}}) {
        SCOPED_TRACE(c.platform);
        sb::TestGameOptions o = gameOptions();
        o.platform = c.platform;
        o.configOverrides = {"targetFrameRate=25"};
        PlayScene p(o);
        ASSERT_TRUE(p.start());
        EXPECT_EQ(p.display()->globalGame, c.link);
        EXPECT_EQ(p.game.engine().targetFrameRate(), c.fps);
    }
}

TEST(WearArmor, ZeroHidesAndANumberDresses) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::GameObject* root = p.figure();
    d->WearArmor(2);
    EXPECT_TRUE(overlay(root, 1, 1)->activeSelf());
    EXPECT_EQ(spriteOf(overlay(root, 4, 0)), d->skins[5].get());
    d->WearArmor(0);
    EXPECT_FALSE(overlay(root, 1, 1)->activeSelf());
    EXPECT_FALSE(overlay(root, 5, 1)->activeSelf());
}

// A stored skin far outside the table (an old or hand-edited save) shows the overlays but sets no
// sprite, and computing its sprites must not overflow (the sanitizer build watches this).
TEST(WearArmor, NumbersOutsideTheTableSetNoSprite) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::GameObject* root = p.figure();
    const int pastTheTable = int(d->skins.size()) / 3 + 1;
    for (int skin : {INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX / 3 + 1, -1, pastTheTable}) {
        SCOPED_TRACE(skin);
        d->WearArmor(1);
        d->WearArmor(skin);
        EXPECT_TRUE(overlay(root, 1, 1)->activeSelf());
        EXPECT_EQ(spriteOf(overlay(root, 1, 1)), d->skins[0].get()) << "kept the last skin's sprite";
        EXPECT_EQ(spriteOf(overlay(root, 5, 1)), d->skins[2].get());
    }
}

// Two engines in one process (two games in one test) each keep their own cash.
TEST(Cash, EachEngineHasItsOwn) {
    TempSettingsFile rich;
    sb::Settings(rich.path()).setInt("cash", 500);
    PlayScene a(gameOptions(3, rich.path()));
    PlayScene b(gameOptions(4));
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    EXPECT_EQ(a.display()->cash(), 500);
    EXPECT_EQ(b.display()->cash(), 0) << "its own settings say 0";
    b.display()->addCash(30);
    EXPECT_EQ(a.display()->cash(), 500);
    EXPECT_EQ(b.display()->cash(), 30);
    EXPECT_EQ(a.display()->cashText->text, "500");
}

// Money saturates at 0 and at the cap, whatever was stored or added; what is shown and stored agree.
struct CashCase {
    long long stored; // -1: not stored
    int add;
    int expected;
};
std::ostream& operator<<(std::ostream& o, const CashCase& c) {
    return o << "stored " << c.stored << " + " << c.add;
}
class CashArithmetic : public ::testing::TestWithParam<CashCase> {};

TEST_P(CashArithmetic, SaturatesAtTheCap) {
    TempSettingsFile file;
    if (GetParam().stored >= INT_MIN) sb::Settings(file.path()).setInt("cash", int(GetParam().stored));
    PlayScene p(gameOptions(3, file.path()));
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    EXPECT_EQ(d->addCash(GetParam().add), GetParam().expected);
    EXPECT_EQ(d->cash(), GetParam().expected);
    EXPECT_EQ(d->cashText->text, std::to_string(GetParam().expected));
    EXPECT_EQ(p.game.settings().getInt("cash", -1), GetParam().expected);
}

constexpr int kCap = Display::kCashCap;
INSTANTIATE_TEST_SUITE_P(Table, CashArithmetic,
                         ::testing::Values(CashCase{INT_MIN - 1LL, 42, 42}, CashCase{100, 42, 142},
                                           CashCase{kCap - 10, 59, kCap}, CashCase{kCap, 1, kCap},
                                           CashCase{2'147'483'600, 42, kCap},
                                           CashCase{INT_MAX, INT_MAX, kCap}, CashCase{100, INT_MAX, kCap},
                                           CashCase{-5, 30, 30}, CashCase{5, -100, 0},
                                           CashCase{0, INT_MIN, 0}, CashCase{INT_MIN, INT_MIN, 0}));

// A stored cash outside 0..cap (a hand-edited save, an old build) reads as the nearest end, with a
// warning naming the key: above the cap as the cap, so the first gift never stores a small number
// over a large one; below 0 as 0. The row is left alone until the game next pays or spends.
TEST(Cash, StoredValueOutsideTheRangeReadsAsTheNearestEnd) {
    struct Case {
        const char* sql; // the stored value, as SQL
        int shown;
    };
    for (const Case& c : {Case{"2147483600", Display::kCashCap}, Case{"1000000000", Display::kCashCap},
                          Case{"5000000000000", Display::kCashCap}, Case{"1e15", Display::kCashCap},
                          Case{"-40", 0}, Case{"-9000000000", 0}, Case{"12.7", 12}}) {
        SCOPED_TRACE(c.sql);
        TempSettingsFile file;
        {
            sb::Settings(file.path()).setInt("Armor", 0); // makes the table
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.path().c_str(), &db), SQLITE_OK);
            const std::string sql = std::string("INSERT INTO settings VALUES('cash', ") + c.sql + ")";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        PlayScene p(gameOptions(3, file.path()));
        sb::LogCapture log(p.game.engine().log());
        ASSERT_TRUE(p.start());
        EXPECT_EQ(p.display()->cashText->text, std::to_string(c.shown));
        EXPECT_TRUE(log.contains("\"cash\"")) << log.text();
        // The first gift adds to what was read.
        p.display()->addCash(46);
        EXPECT_EQ(p.game.settings().getInt("cash", -1), std::min(c.shown + 46, Display::kCashCap));
    }
}

TEST(OtherButtonsOff, HidesOnlyTheKasikaraButton) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::GameObject* a = p.game.scene().createObject("kasikaraButton");
    sb::GameObject* b = p.game.scene().createObject("granataButton");
    d->kasikara.button = a;
    d->granata.button = b;
    d->otherButtonsOff();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

// Zoom runs step 0.075 per frame and end on the first frame whose bounds test fails.
struct ZoomCase {
    bool in;
    float start;
    float target;
    float afterOne;
    float final;
};
std::ostream& operator<<(std::ostream& o, const ZoomCase& c) {
    return o << (c.in ? "in" : "out") << " from " << c.start << " to " << c.target;
}
class CameraZoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(CameraZoom, StepsThenStops) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::Camera* cam = p.camera();
    cam->orthographicSize = GetParam().start;
    d->orthSize = GetParam().target;
    (GetParam().in ? d->zoomIn : d->zoomOut) = true;
    p.game.frames(1);
    EXPECT_NEAR(cam->orthographicSize, GetParam().afterOne, 1e-4f);
    p.game.frames(100);
    EXPECT_NEAR(cam->orthographicSize, GetParam().final, 1e-3f);
    EXPECT_FALSE(d->zoomIn);
    EXPECT_FALSE(d->zoomOut);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraZoom,
                         ::testing::Values(ZoomCase{true, 3.04f, 1.74f, 2.965f, 2.965f},
                                           ZoomCase{true, 3.0f, 1.7f, 3.0f, 3.0f},
                                           ZoomCase{true, 5.0f, 3.7f, 4.925f, 3.65f},
                                           ZoomCase{false, 5.0f, 6.3f, 5.075f, 6.35f},
                                           ZoomCase{false, 9.98f, 11.28f, 10.055f, 10.055f},
                                           ZoomCase{false, 10.0f, 11.3f, 10.0f, 10.0f}));

TEST(CameraZoom, ZoomInWinsAndBlocksThePan) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    d->orthSize = 3.7f;
    d->zoomIn = true;
    d->zoomOut = true;
    d->move = true;
    p.game.touchBegin(1, {640, 360});
    p.game.frames(1);
    EXPECT_NEAR(p.camera()->orthographicSize, 4.925f, 1e-4f);
    EXPECT_FALSE(d->pressedMove) << "no pan while zooming";
    p.game.touchEnd(1, {640, 360});
    p.game.frames(1);
}

// One-finger pan: the scene follows the finger, the camera stays within x −25..25, y −5.72..17.72.
struct PanCase {
    sb::Vec2 cameraStart;
    sb::Vec2 dragWorld; // finger movement in world units
    sb::Vec2 cameraEnd;
};
std::ostream& operator<<(std::ostream& o, const PanCase& c) {
    return o << "camera (" << c.cameraStart.x << ", " << c.cameraStart.y << ") drag (" << c.dragWorld.x
             << ", " << c.dragWorld.y << ")";
}
class CameraPan : public ::testing::TestWithParam<PanCase> {};

TEST_P(CameraPan, FollowsTheFingerWithinBounds) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    d->move = true;
    sb::GameObject& cam = p.camera()->gameObject();
    cam.setPosition({GetParam().cameraStart.x, GetParam().cameraStart.y, -10});
    float ppu = p.camera()->pixelsPerUnit();
    sb::Vec2 from{640, 360};
    sb::Vec2 to{from.x + GetParam().dragWorld.x * ppu, from.y - GetParam().dragWorld.y * ppu};
    p.game.touchBegin(1, from);
    p.game.frames(1);
    EXPECT_TRUE(d->pressedMove);
    // The frame the touch begins already places the camera, inside the bounds.
    EXPECT_NEAR(cam.position().x, std::clamp(GetParam().cameraStart.x, -25.0f, 25.0f), 1e-3f);
    EXPECT_NEAR(cam.position().y, std::clamp(GetParam().cameraStart.y, -5.72f, 17.72f), 1e-3f);
    EXPECT_EQ(cam.position().z, -10);
    p.game.touchMove(1, to);
    p.game.frames(1);
    EXPECT_NEAR(cam.position().x, GetParam().cameraEnd.x, 1e-3f);
    EXPECT_NEAR(cam.position().y, GetParam().cameraEnd.y, 1e-3f);
    EXPECT_EQ(cam.position().z, -10);
    // Ending the touch ends the gesture without moving the camera.
    sb::Vec3 before = cam.position();
    p.game.touchEnd(1, {to.x + 200, to.y + 200});
    p.game.frames(1);
    EXPECT_FALSE(d->pressedMove);
    EXPECT_EQ(cam.position(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraPan,
    ::testing::Values(PanCase{{0, 0}, {2, 1}, {-2, -1}}, PanCase{{0, 0}, {-3, -2}, {3, 2}},
                      PanCase{{24, 0}, {-4, 0}, {25, 0}}, PanCase{{-24, 0}, {4, 0}, {-25, 0}},
                      PanCase{{0, -5}, {0, 3}, {0, -5.72f}}, PanCase{{0, 17}, {0, -3}, {0, 17.72f}},
                      // A gesture that begins outside the bounds pulls the
                      // camera inside at once.
                      PanCase{{40, 30}, {0, 0}, {25, 17.72f}}, PanCase{{-40, -30}, {0, 0}, {-25, -5.72f}}));

TEST(CameraPan, OffWithoutMoveMode) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::Vec3 before = p.camera()->gameObject().position();
    p.game.touchBegin(1, {640, 360});
    p.game.frames(1);
    p.game.touchMove(1, {900, 500});
    p.game.frames(1);
    EXPECT_EQ(p.camera()->gameObject().position(), before);
    p.game.touchEnd(1, {900, 500});
    p.game.frames(1);
}

TEST(AdTimer, ReadyAfterFiftySecondsThenHolds) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    d->adPacing.timer = 49.99f;
    p.game.frames(1);
    EXPECT_FALSE(d->adPacing.ready);
    p.game.frames(1);
    EXPECT_TRUE(d->adPacing.ready);
    EXPECT_EQ(d->adPacing.timer, 0);
    p.game.seconds(2);
    EXPECT_EQ(d->adPacing.timer, 0) << "the timer does not run while an ad is ready";
    // Whatever the timer holds, it keeps it while an ad is ready, on either side of 50.
    for (float held : {12.5f, 55.0f}) {
        d->adPacing.timer = held;
        p.game.seconds(1);
        EXPECT_EQ(d->adPacing.timer, held);
        EXPECT_TRUE(d->adPacing.ready);
    }
}

TEST(SoundMode, StoredModeMutesThePlayScene) {
    TempSettingsFile file;
    {
        sb::Settings s(file.path());
        s.setInt("mode", 1);
    }
    PlayScene p(gameOptions(3, file.path()));
    ASSERT_TRUE(p.start());
    EXPECT_TRUE(p.game.engine().subsystem<sb::AudioSystem>()->muted());
}

// Display::of keeps what it found and looks again when the main camera or its Display goes away.
TEST(DisplayOf, FollowsTheMainCameraAndItsDisplay) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::Scene& s = p.game.scene();
    sb::Camera* first = p.camera();
    Display* original = first->gameObject().getComponent<Display>();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(Display::of(s), original);
    EXPECT_EQ(Display::of(s), original);

    // A second main camera with its own Display takes over while the first is disabled.
    sb::GameObject* other = s.createObject("Camera2");
    other->setTag("MainCamera");
    auto* otherDisplay = other->addComponent<Display>();
    other->addComponent<sb::Camera>();
    EXPECT_EQ(Display::of(s), original); // the first camera still comes first
    first->setEnabled(false);
    ASSERT_EQ(s.mainCamera(), other->getComponent<sb::Camera>());
    EXPECT_EQ(Display::of(s), otherDisplay);
    first->setEnabled(true);
    other->getComponent<sb::Camera>()->setEnabled(false);
    ASSERT_EQ(s.mainCamera(), first);
    EXPECT_EQ(Display::of(s), original);

    // The Display destroyed: none, until the camera gets a new one.
    s.destroy(original);
    s.flushDestroyed(0);
    EXPECT_EQ(Display::of(s), nullptr);
    auto* fresh = first->gameObject().addComponent<Display>();
    EXPECT_EQ(Display::of(s), fresh);

    // The camera's object destroyed: the other camera's Display.
    other->getComponent<sb::Camera>()->setEnabled(true);
    s.destroy(&first->gameObject());
    s.flushDestroyed(0);
    EXPECT_EQ(Display::of(s), otherDisplay);
}
