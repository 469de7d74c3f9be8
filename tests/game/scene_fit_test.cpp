// What a newcomer meets in the play scene: a figure that stays where the camera shows it after hard
// throws, a gift panel whose Next waits for the amount to show and pays the gift once even when the
// app quits, and a cash plate that grows with the number.
#include <cmath>

#include "PlayFixture.h"
#include "platform/render/Animator.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UiLayout.h"
#include "progression/AnimEnd.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

void killNow(PlayScene& p) {
    p.stick()->minusHealth(1000, false);
    ASSERT_TRUE(p.stick()->death);
    ASSERT_TRUE(p.display()->giftUI->activeInHierarchy());
}

sb::Animator* giftAnimator(PlayScene& p) {
    return p.display()->giftUI->getComponent<sb::Animator>();
}

struct Throw {
    const char* name;
    int part;    // child index of the body part grabbed
    sb::Vec2 to; // where the pointer is flung (world units; may be past the screen edge)
    int frames;  // frames the fling takes
};

void PrintTo(const Throw& t, std::ostream* os) {
    *os << t.name;
}

class HardThrow : public ::testing::TestWithParam<Throw> {};

} // namespace

// Flings at well over 50 units/s, and drags that leave the screen before letting go: afterwards
// every body part rests inside the default view of a 16:9 screen.
TEST_P(HardThrow, FigureEndsInsideTheView) {
    const Throw& t = GetParam();
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.game.seconds(0.5f); // standing
    sb::Vec2 from = p.part(t.part)->position().xy();
    p.game.pointerDownWorld(from);
    p.game.frames(2);
    for (int i = 1; i <= t.frames; ++i) {
        float k = float(i) / float(t.frames);
        p.game.pointerMoveWorld({from.x + (t.to.x - from.x) * k, from.y + (t.to.y - from.y) * k});
        p.game.frames(1);
    }
    p.game.pointerUpWorld(t.to);
    p.game.seconds(8);

    sb::Camera* cam = p.camera();
    sb::Vec2 half = cam->halfExtents();
    sb::Vec2 centre = cam->gameObject().position().xy();
    ASSERT_NEAR(half.x, 8.889f, 1e-2) << "the default view of a 1280x720 screen";
    for (sb::GameObject* part : p.figure()->children()) {
        sb::Vec2 at = part->position().xy();
        EXPECT_LT(std::fabs(at.x - centre.x), half.x - 0.1f)
            << t.name << ": " << part->name() << " at x " << at.x;
        EXPECT_LT(std::fabs(at.y - centre.y), half.y) << t.name << ": " << part->name() << " at y " << at.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HardThrow,
    ::testing::Values(Throw{"RightFast", 1, {8.5f, 1}, 3}, Throw{"LeftFast", 1, {-8.5f, 2}, 2},
                      Throw{"StraightUp", 1, {0, 4.9f}, 2}, Throw{"UpRight", 0, {8, 4.8f}, 3},
                      Throw{"HandLeftUp", 3, {-8.7f, 4.9f}, 2}, Throw{"OffTheRightEdge", 1, {16, 3}, 4},
                      Throw{"OffTheLeftEdge", 0, {-18, 0}, 3}, Throw{"OffTheTop", 1, {2, 12}, 3},
                      Throw{"IntoTheFloor", 1, {-3, -6}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel's "go" takes half a second; a tap on Next before it has played out is a tap meant for
// the dying figure and closes nothing.
TEST(GiftPanel, NextIgnoredDuringGoAcceptedAfter) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    killNow(p);
    Display* d = p.display();
    p.game.frames(2);
    ASSERT_EQ(giftAnimator(p)->currentClip(), "go");
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    EXPECT_EQ(giftAnimator(p)->currentClip(), "go") << "the press during go changed nothing";
    p.game.seconds(0.3f);
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    EXPECT_EQ(giftAnimator(p)->currentClip(), "go") << "still coming in at 0.4 s";
    p.game.seconds(0.5f);
    EXPECT_EQ(d->adPacing.nextPresses, 0) << "no ignored press started the ad routine";

    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    EXPECT_EQ(giftAnimator(p)->currentClip(), "end");
    p.game.seconds(1);
    EXPECT_FALSE(d->giftUI->activeSelf());
    EXPECT_EQ(d->adPacing.nextPresses, 1) << "the ad routine outlived the panel it was pressed on";
}

// The ad routine of a Next press runs on however soon the panel closes: its ad may come after the
// fresh figure is in place.
TEST(GiftPanel, AdRoutineOutlivesThePanel) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    killNow(p);
    Display* d = p.display();
    p.game.seconds(0.6f);
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    // The panel's closing cut short: it ends, and is deactivated, before the routine's 0.3 s.
    d->giftUI->getComponent<AnimEnd>()->AnimationEnd("");
    ASSERT_FALSE(d->giftUI->activeSelf());
    p.game.seconds(0.5f);
    EXPECT_EQ(d->adPacing.nextPresses, 1);
}

// Next sits beside the panel, well above the floor where the dying figure lies, on screens of
// either orientation.
TEST(GiftPanel, NextIsClearOfTheFallenBody) {
    for (sb::Vec2 screen :
         {sb::Vec2{1280, 720}, sb::Vec2{720, 1280}, sb::Vec2{2400, 1080}, sb::Vec2{640, 360}}) {
        PlayScene p;
        p.game.engine().setScreenSize(screen);
        ASSERT_TRUE(p.start());
        killNow(p);
        p.game.seconds(1.5f);
        sb::GameObject* next = nullptr;
        for (sb::GameObject* o : p.named("Next"))
            next = o;
        ASSERT_NE(next, nullptr);
        sb::UiLayout::of(p.game.scene()).layout(p.game.scene(), screen);
        sb::ScreenRect r = next->getComponent<sb::RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0) << screen.x << "x" << screen.y;
        EXPECT_LE(r.x + r.w, screen.x) << screen.x << "x" << screen.y;
        // The lowest a standing figure's head reaches is about y = -1.2; Next stays above it.
        sb::Vec3 bottom = p.camera()->screenToWorld({r.x + r.w / 2, r.y + r.h, 0});
        EXPECT_GT(bottom.y, -0.9f) << screen.x << "x" << screen.y;
    }
}

// Quitting, or the app going to the background, while the gift shows pays it once, as Next would;
// Next afterwards brings the fresh figure without paying again.
TEST(GiftPanel, QuitOrBackgroundPaysThePendingGiftOnce) {
    for (const char* how : {"quit", "background"}) {
        TempSettingsFile file;
        int gift = 0;
        {
            PlayScene p(gameOptions(5, file.path()));
            ASSERT_TRUE(p.start());
            killNow(p);
            gift = p.display()->plusGift;
            p.game.seconds(0.2f);
            if (std::string(how) == "quit") {
                p.game.engine().applicationQuit();
                p.game.engine().applicationQuit();
            } else {
                p.game.engine().setPaused(true);
                p.game.engine().setPaused(false);
                p.game.engine().setPaused(true);
                p.game.engine().setPaused(false);
            }
            EXPECT_EQ(sb::Settings(file.path()).getInt("cash", 0), gift) << how << ": stored at once";
            EXPECT_EQ(p.display()->cashText->text, std::to_string(gift)) << how;

            p.game.seconds(0.5f);
            ASSERT_TRUE(p.game.click("GiftPanel/Next"));
            p.game.seconds(1);
            EXPECT_FALSE(p.display()->giftUI->activeSelf()) << how;
            EXPECT_EQ(p.display()->cash(), gift) << how << ": Next did not pay it again";
        } // the engine ends here, quitting again with no gift owed
        EXPECT_EQ(sb::Settings(file.path()).getInt("cash", 0), gift) << how;
    }
}

TEST(GiftPanel, LeavingForTheMenuPaysThePendingGift) {
    TempSettingsFile file;
    PlayScene p(gameOptions(5, file.path()));
    ASSERT_TRUE(p.start());
    killNow(p);
    int gift = p.display()->plusGift;
    ASSERT_TRUE(p.game.loadScene(0));
    EXPECT_EQ(p.game.settings().getInt("cash", 0), gift);
    ASSERT_TRUE(p.game.loadScene(1));
    p.game.frames(1);
    EXPECT_EQ(p.display()->cashText->text, std::to_string(gift)) << "the play scene shows it again";
}

TEST(GiftPanel, QuitWithNoGiftShownPaysNothing) {
    TempSettingsFile file;
    {
        PlayScene p(gameOptions(5, file.path()));
        ASSERT_TRUE(p.start());
        p.game.engine().applicationQuit();
    }
    EXPECT_EQ(sb::Settings(file.path()).getInt("cash", -1), -1) << "nothing was written";
}

// The plate keeps its size up to six digits and grows with the number from seven, so the text
// never runs past its end.
TEST(CashPlate, GrowsWithItsTextFromSevenDigits) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::GameObject& text = d->cashText->gameObject();
    auto width = [&] { return text.parent()->getComponent<sb::RectTransform>()->sizeDelta.x; };
    auto textWidth = [&] { return text.getComponent<sb::RectTransform>()->sizeDelta.x; };
    const float base = width();
    d->addCash(999'999);
    EXPECT_FLOAT_EQ(width(), base) << "six digits fit the plate as drawn";
    float last = base;
    for (int add : {1, 9'000'000, 90'000'000}) { // 7, 8 and 9 digits
        d->addCash(add);
        EXPECT_GT(width(), last + 20) << d->cashText->text;
        // Bold digits are 0.7 em wide: the text's rect holds them all.
        EXPECT_GE(textWidth(), float(d->cashText->text.size()) * 0.69f * float(d->cashText->fontSize));
        last = width();
    }
    d->addCash(-999'999'999);
    EXPECT_FLOAT_EQ(width(), base) << "back to one digit";
}
