// The death reward cycle: death, Next, a fresh figure and the gift credited and stored.
#include "PlayFixture.h"
#include "manipulation/StickPress.h"
#include "platform/render/Animator.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

void killByTaps(PlayScene& p) {
    for (int i = 0; i < 60 && !p.stick()->death; ++i) {
        p.tapPart(1);
        p.game.seconds(0.2f);
    }
    ASSERT_TRUE(p.stick()->death);
}

std::string cashShown(PlayScene& p) {
    return p.display()->cashText->text;
}

} // namespace

TEST(DeathCycle, NextBringsAFreshFigureAndStoresTheCash) {
    TempSettingsFile file;
    {
        sb::Settings before(file.path());
        before.setInt("cash", 100);
    }
    PlayScene p(gameOptions(11, file.path()));
    ASSERT_TRUE(p.start());
    EXPECT_EQ(cashShown(p), "100");

    killByTaps(p);
    Display* d = p.display();
    int gift = d->plusGift;
    sb::ObjectRef oldFigure = p.figure();
    p.game.seconds(0.5f); // the "go" animation
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    EXPECT_EQ(d->giftUI->getComponent<sb::Animator>()->currentClip(), "end");
    EXPECT_EQ(d->cash(), 100) << "nothing is paid before the panel has closed";
    p.game.seconds(0.5f);

    EXPECT_FALSE(oldFigure) << "the dead figure is gone";
    EXPECT_FALSE(d->giftUI->activeSelf());
    auto figures = p.named("Stick(Clone)");
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0], p.figure());
    EXPECT_EQ(figures[0]->position().xy(), (sb::Vec2{0, -1.5f}));
    EXPECT_EQ(d->stickBody.get(), figures[0]->child(1));
    EXPECT_TRUE(p.stick()->stay);
    EXPECT_EQ(p.stick()->health, 100);

    EXPECT_EQ(d->cash(), 100 + gift);
    EXPECT_EQ(cashShown(p), std::to_string(100 + gift));
    sb::Settings fresh(file.path());
    EXPECT_EQ(fresh.getInt("cash", 0), 100 + gift);

    // The counter of Next presses moved on once its routine finished; no ads on this platform.
    EXPECT_EQ(d->adPacing.nextPresses, 1);

    // The fresh figure can be punched and dies again with a new gift.
    killByTaps(p);
    EXPECT_TRUE(d->giftUI->activeInHierarchy());
}

TEST(DeathCycle, NoPressStartsWhileTheGiftPanelShows) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    killByTaps(p);
    p.game.pointerDownWorld(p.part(1)->position().xy());
    p.game.frames(2);
    EXPECT_FALSE(p.display()->pressedInst);
    p.game.pointerUpWorld(p.part(1)->position().xy());
    p.game.frames(1);
}

TEST(DeathCycle, AHoldFromBeforeTheGiftPanelEndsNormally) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* body = p.part(1);
    auto* press = body->getComponent<StickPress>();
    sb::Vec2 at = body->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(10); // past the click window: a hold
    ASSERT_TRUE(press->press);
    p.stick()->minusHealth(100, false);
    ASSERT_TRUE(p.display()->giftUI->activeInHierarchy());
    // Still held and still following the pointer while the panel shows.
    sb::Vec2 jump{0.5f, 0.5f};
    at = at + jump;
    p.game.pointerMoveWorld(at);
    p.game.frames(3);
    EXPECT_TRUE(press->press);
    EXPECT_EQ(p.display()->pressedInst.get(), body);
    EXPECT_LT((body->position().xy() - at).length(), jump.length() / 2);
    p.game.pointerUpWorld(at);
    p.game.frames(1);
    EXPECT_FALSE(press->press);
    EXPECT_FALSE(p.display()->pressedInst);
}

TEST(DeathCycle, TwoNextPressesCountTwice) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    killByTaps(p);
    p.game.seconds(0.5f);
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    p.game.seconds(0.5f);
    EXPECT_EQ(p.display()->adPacing.nextPresses, 2);
    EXPECT_EQ(p.named("Stick(Clone)").size(), 1u);
    EXPECT_EQ(p.display()->cash(), p.display()->plusGift) << "the panel closes once and pays once";
}

TEST(DeathCycle, FreshFigureWearsTheArmorStoredAtThatMoment) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    killByTaps(p);
    p.game.settings().setInt("Armor", 3);
    p.game.seconds(0.5f);
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    p.game.seconds(0.5f);
    Display* d = p.display();
    sb::GameObject* body = p.part(1)->child(1);
    ASSERT_TRUE(body->activeInHierarchy());
    EXPECT_EQ(spriteOf(body), d->skins[6].get());
}

TEST(DeathCycle, WatchAdWithoutALoadedAdDoesNothing) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    EXPECT_FALSE(p.display()->watchAdButton->activeSelf()) << "hidden until a rewarded ad has loaded";
    sb::GameObject* button = p.display()->watchAdButton.get();
    button->setActive(true);
    p.game.frames(1);
    ASSERT_TRUE(p.game.click("Canvas/WatchAd"));
    EXPECT_EQ(p.display()->cash(), 0);
}

// The gift of a death at a cash just below the cap saturates at the cap instead of growing past
// it (and, past an int, wrapping to a negative number that the next save would keep).
TEST(DeathCycle, GiftAtTheTopOfTheRangeSaturates) {
    TempSettingsFile file;
    sb::Settings(file.path()).setInt("cash", Display::kCashCap - 5);
    PlayScene p(gameOptions(11, file.path()));
    ASSERT_TRUE(p.start());
    killByTaps(p);
    p.game.seconds(0.5f);
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    p.game.seconds(0.5f);
    EXPECT_EQ(p.display()->cash(), Display::kCashCap);
    EXPECT_EQ(cashShown(p), "999999999");
    EXPECT_EQ(sb::Settings(file.path()).getInt("cash", 0), Display::kCashCap);
}
