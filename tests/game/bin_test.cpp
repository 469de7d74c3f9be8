// The trash bin: only the held object goes, by trigger with the mouse or by a sliding finger; it grows
// while the pointer is over it; a binned figure is replaced by a fresh one, with no gift.
#include "PlayFixture.h"
#include "manipulation/bin.h"
#include "platform/engine/Input.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {
struct BinScene : PlayScene {
    bool start() {
        if (!PlayScene::start()) return false;
        game.seconds(0.5f); // the figure settles on the floor
        binObject = game.scene().find("Bin");
        return binObject && binObject->getComponent<bin>();
    }
    sb::Vec2 binAt() { return binObject->position().xy(); }
    sb::GameObject* binObject = nullptr;
};
} // namespace

TEST(Bin, HeldFigureDraggedInGoesAndAFreshOneDropsInWithoutAGift) {
    BinScene p;
    ASSERT_TRUE(p.start());
    const int cashBefore = p.display()->cash();
    sb::GameObject* old = p.figure();
    sb::ObjectRef oldRef = old;
    p.stick()->minusHealth(30, false);

    // Hold the body and carry it to the bin: the whole figure goes with the part.
    sb::Vec2 at = p.part(1)->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(1);
    for (int i = 0; i < 60 && oldRef; ++i) {
        at = at + (p.binAt() - at) * 0.2f;
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
    EXPECT_FALSE(oldRef) << "the figure went into the bin";
    EXPECT_FALSE(p.display()->pressedInst);
    EXPECT_TRUE(p.named("Stick(Clone)").empty());
    p.game.pointerUpWorld(at);
    p.game.frames(1);

    // A moment later a fresh, unhurt figure drops in; no gift is paid and no gift panel shows.
    p.game.seconds(2.0f);
    ASSERT_EQ(p.named("Stick(Clone)").size(), 1u);
    ASSERT_NE(p.figure(), nullptr);
    EXPECT_EQ(p.stick()->health, 100);
    EXPECT_TRUE(p.stick()->stay);
    EXPECT_EQ(p.display()->cash(), cashBefore);
    EXPECT_FALSE(p.display()->giftUI->activeSelf());
    EXPECT_NEAR(p.figure()->child(1)->position().x, 0.0f, 1.0f);
}

TEST(Bin, OnlyTheHeldObjectGoes) {
    BinScene p;
    ASSERT_TRUE(p.start());
    // Carried over the bin and let go above it: the release clears the held object, so the figure
    // that then falls into the bin stays.
    sb::ObjectRef figure = p.figure();
    sb::Vec2 above = p.binAt() + sb::Vec2{0, 2.2f};
    sb::Vec2 at = p.part(1)->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(1);
    for (int i = 0; i < 40; ++i) {
        at = at + (above - at) * 0.2f;
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
    p.game.pointerUpWorld(at);
    p.game.frames(1);
    p.game.seconds(2.0f);
    ASSERT_TRUE(figure) << "not held when it fell in";
    EXPECT_LT((p.part(1)->position().xy() - p.binAt()).length(), 2.0f) << "it did fall onto the bin";
    EXPECT_FALSE(p.display()->pressedInst);
}

// A sliding finger over the bin bins what it holds; a resting one and a mouse do not. The held object
// here has no collider, so the trigger cannot be what deletes it.
TEST(Bin, SlidingFingerBinsTheHeldObjectAMouseAndAStillFingerDoNot) {
    BinScene p;
    ASSERT_TRUE(p.start());
    auto* binC = p.binObject->getComponent<bin>();
    sb::GameObject* loose = p.game.scene().createObject("loose");
    sb::ObjectRef looseRef = loose;

    // The mouse over the bin with something held: no touches, nothing deleted.
    p.display()->pressedInst = loose;
    p.game.pointerMoveWorld(p.binAt());
    p.game.frames(3);
    ASSERT_TRUE(binC->over);
    EXPECT_TRUE(looseRef);
    p.game.pointerMoveWorld(p.binAt() + sb::Vec2{4, 3});
    p.game.frames(2);
    ASSERT_FALSE(binC->over);

    // A finger down on the bin and held still deletes nothing.
    const sb::Vec2 s = p.game.worldToScreen(p.binAt());
    p.game.touchBegin(1, s);
    p.game.frames(3);
    ASSERT_TRUE(binC->over);
    p.display()->pressedInst = loose;
    p.game.frames(3);
    EXPECT_TRUE(looseRef) << "a resting finger";
    // It slides: the held object goes.
    p.game.touchMove(1, s + sb::Vec2{6, 4});
    p.game.frames(2);
    EXPECT_FALSE(looseRef);
    EXPECT_FALSE(p.display()->pressedInst);
    p.game.touchEnd(1, s + sb::Vec2{6, 4});
    p.game.frames(2);
    EXPECT_EQ(p.named("Stick(Clone)").size(), 1u) << "binning an item brings no new figure";
}

TEST(Bin, GrowsWhilePointedAtAndEveryExitRestoresTheSize) {
    BinScene p;
    ASSERT_TRUE(p.start());
    auto* binC = p.binObject->getComponent<bin>();
    auto* look = p.binObject->getComponent<sb::SpriteRenderer>();
    const sb::Vec3 size = p.binObject->localScale();
    const sb::Sprite* shut = look->sprite.get();
    for (int round = 0; round < 3; ++round) {
        p.game.pointerMoveWorld(p.binAt());
        p.game.frames(2);
        EXPECT_TRUE(binC->over);
        EXPECT_NEAR(p.binObject->localScale().x, size.x + 0.15f, 1e-4f);
        EXPECT_NEAR(p.binObject->localScale().y, size.y + 0.15f, 1e-4f);
        EXPECT_NE(look->sprite.get(), shut) << "the lid opens";
        p.game.pointerMoveWorld(p.binAt() + sb::Vec2{5, 4});
        p.game.frames(2);
        EXPECT_FALSE(binC->over);
        EXPECT_NEAR(p.binObject->localScale().x, size.x, 1e-4f) << "round " << round;
        EXPECT_NEAR(p.binObject->localScale().y, size.y, 1e-4f);
        EXPECT_EQ(look->sprite.get(), shut);
    }
}

// A figure that died while held and is then binned comes back through the gift panel's Next (with its
// gift), not from the bin as well.
TEST(Bin, DeadFigureBinnedComesBackOnlyThroughNext) {
    BinScene p;
    ASSERT_TRUE(p.start());
    sb::ObjectRef figure = p.figure();
    sb::Vec2 at = p.part(1)->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(1);
    p.stick()->minusHealth(200, false); // dies in the hand
    ASSERT_TRUE(p.display()->giftUI->activeSelf());
    for (int i = 0; i < 60 && figure; ++i) {
        at = at + (p.binAt() - at) * 0.2f;
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
    ASSERT_FALSE(figure);
    p.game.pointerUpWorld(at);
    p.game.seconds(2.0f);
    EXPECT_TRUE(p.named("Stick(Clone)").empty()) << "the gift panel still waits for Next";
    ASSERT_TRUE(p.game.click("Canvas/GiftPanel/Next"));
    p.game.seconds(3.0f);
    EXPECT_EQ(p.named("Stick(Clone)").size(), 1u);
}
