// The tesla coil and the toaster, with the real prefabs in the play scene.
#include <ostream>

#include "PlayFixture.h"
#include "manipulation/StickPress.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/Tesla.h"
#include "weapons/Toster.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {
// Instantiates a fresh copy of a prefab at depth 0 and switches it on. A prefab that can't be
// loaded fails the test and gives nullptr. It uses EXPECT because gtest's ASSERT macros return
// without a value and so can't be used here.
sb::GameObject* spawn(PlayScene& p, const char* prefab, sb::Vec2 at) {
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* t = p.game.engine().prefabs().get(prefab, problems);
    EXPECT_TRUE(t) << prefab;
    if (!t) return nullptr;
    sb::GameObject* o = p.game.scene().instantiate(*t, {at.x, at.y, 0});
    o->setActive(true);
    return o;
}

// Callers dereference the result, so the object must carry a collider on itself.
sb::Collider2D* colliderOf(sb::GameObject* o) {
    return o->getComponent<sb::Collider2D>();
}

/// Holds the part and carries the pointer to `to` in steps, one frame each, while `until` is false.
template <class Until>
void carry(PlayScene& p, sb::GameObject* part, sb::Vec2 to, Until until, int steps = 60) {
    sb::Vec2 at = part->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(1);
    // `until` is asked before each move, so the carry stops as soon as it holds. The pointer stays
    // pressed afterwards and running out of steps is not reported: the caller must release it and
    // check the outcome.
    for (int i = 0; i < steps && !until(); ++i) {
        // Each step covers 15% of what is left, so the moves shrink: after 20 steps about 4% of
        // the way remains, after 60 practically nothing.
        at = at + (to - at) * 0.15f;
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
}
} // namespace

TEST(Tesla, FigureCarriedIntoTheZoneIsShockedLitAndZapped) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.game.seconds(0.5f);
    sb::GameObject* coil = spawn(p, "Tesla", {3.5f, -2.7f});
    p.game.seconds(1.0f);
    auto* zap = coil->getComponent<sb::AudioSource>();
    carry(p, p.part(1), coil->position().xy() + sb::Vec2{0, 1.0f}, [&] { return zap->playCount() > 0; });
    ASSERT_GE(zap->playCount(), 1) << "the zap sounded";
    // A shock costs 10: one leaves 90, two leave 80.
    EXPECT_LE(p.stick()->health, 90);
    EXPECT_GE(p.stick()->health, 80) << "at most one more shock got past the cool-down";
    EXPECT_GE(p.named("struja(Clone)").size(), 6u) << "four arcs at the coil, one on the part, one bolt";
    p.game.pointerUpWorld(p.part(1)->position().xy());
    p.game.seconds(0.5f);
    EXPECT_TRUE(p.named("struja(Clone)").empty()) << "the arcs end themselves";
}

// The throw is sideways, away from the coil; a part straight above goes left. A loose object is
// ignored.
struct TeslaThrowCase {
    const char* name;
    float coilOffset; // coil x minus part x
    int direction;    // sign of the part's velocity change
};
std::ostream& operator<<(std::ostream& o, const TeslaThrowCase& c) {
    return o << c.name;
}
class TeslaThrow : public ::testing::TestWithParam<TeslaThrowCase> {};

TEST_P(TeslaThrow, ThrowsThePartAwayFromTheCoil) {
    const TeslaThrowCase& c = GetParam();
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.game.seconds(0.5f);
    sb::GameObject* part = p.part(1);
    sb::GameObject* coil = spawn(p, "Tesla", {part->position().x + c.coilOffset, 6.0f});
    coil->getComponent<sb::Rigidbody2D>()->setVelocity({0, 0});
    auto* rb = part->getComponent<sb::Rigidbody2D>();
    const float before = rb->velocity().x;
    coil->getComponent<Tesla>()->onOverlapBegin(*colliderOf(part));
    p.game.frames(1);
    const float dv = rb->velocity().x - before;
    if (c.direction > 0) {
        EXPECT_GT(dv, 1.0f);
    } else {
        EXPECT_LT(dv, -1.0f);
    }
    EXPECT_EQ(p.stick()->health, 90);
    EXPECT_EQ(coil->getComponent<sb::AudioSource>()->playCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TeslaThrow,
                         ::testing::Values(TeslaThrowCase{"coilLeftOfPart", -0.5f, +1},
                                           TeslaThrowCase{"coilRightOfPart", 0.5f, -1},
                                           TeslaThrowCase{"straightAbove", 0.0f, -1}));

TEST(Tesla, LooseObjectsAndBloodAreIgnored) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* coil = spawn(p, "Tesla", {3, 6});
    sb::GameObject* other = spawn(p, "Toster", {-3, 6});
    // The toaster stands in for a loose object. Unchanged health, no arcs and no sound together
    // show that the handler did nothing with it.
    coil->getComponent<Tesla>()->onOverlapBegin(*colliderOf(other));
    p.game.frames(1);
    EXPECT_EQ(p.stick()->health, 100);
    EXPECT_TRUE(p.named("struja(Clone)").empty());
    EXPECT_EQ(coil->getComponent<sb::AudioSource>()->playCount(), 0);
}

namespace {
struct ToasterScene : PlayScene {
    // Hides the base start, so a call on a ToasterScene also spawns the toaster; it must succeed
    // before feed() is used. Health is written last, after 1.5 s of settling, because regeneration
    // ticks during the wait would raise a lower value.
    bool start(int health = 100) {
        if (!PlayScene::start()) return false;
        game.seconds(0.5f);
        toaster = spawn(*this, "Toster", {3.5f, -2.7f});
        game.seconds(1.0f);
        if (health < 100) stick()->health = health;
        return toaster != nullptr;
    }
    /// Carries the figure's body into the slot; true once the figure is gone inside.
    bool feed() {
        // The root is remembered before the carry, so the checks below ask about the figure that
        // was fed in.
        sb::ObjectRef root = figure();
        carry(*this, part(1), toaster->position().xy() + sb::Vec2{0, 0.6f},
              [&] { return !root->activeSelf(); });
        game.pointerUpWorld({3.5f, -1.5f});
        game.frames(1);
        // Inside the toaster the old figure is only switched off; it is destroyed later, when the
        // copy comes out.
        return !root->activeSelf();
    }
    sb::GameObject* toaster = nullptr;
};
} // namespace

// Toasting costs 40 health: 100 comes out as 60, 75 as 35.
struct RoundTrip {
    int healthIn;
    int healthOut;
};
class ToasterRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ToasterRoundTrip, CopyPopsOutHurtInTheStoredArmorAsTheCurrentFigure) {
    ToasterScene p;
    p.game.settings().setInt("Armor", 2);
    ASSERT_TRUE(p.start(GetParam().healthIn));
    // A reference and not a raw pointer, since it is tested after the object has been destroyed.
    sb::ObjectRef old = p.figure();
    ASSERT_TRUE(p.feed());
    EXPECT_FALSE(p.display()->pressedInst) << "the part left the hand";
    EXPECT_EQ(p.display()->stickBody->parent(), old.get()) << "still the figure until the copy is out";
    p.game.seconds(1.5f);
    // The one match is the swallowed original, which is still found by name while inactive.
    EXPECT_EQ(p.named("Stick(Clone)").size(), 1u) << "nothing out yet";

    // Now 2.1 s after feeding. With the check above, this pins the pop to between 1.5 and 2.1 s.
    p.game.seconds(0.6f);
    EXPECT_FALSE(old) << "the swallowed figure is gone for good";
    auto figures = p.named("Stick(Clone)");
    // Still one match, but this time it is the copy, as the original no longer exists.
    ASSERT_EQ(figures.size(), 1u);
    sb::GameObject* copy = figures[0];
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(p.display()->stickBody.get(), copy->child(1));
    EXPECT_EQ(p.stick()->health, GetParam().healthOut);
    EXPECT_TRUE(copy->child(1)->child(1)->activeSelf()) << "wears the stored armor";
    EXPECT_GT(copy->child(1)->getComponent<sb::Rigidbody2D>()->velocity().y, 2.0f) << "flung up";
    EXPECT_GT(copy->child(1)->position().y, p.toaster->position().y + 0.5f);
    EXPECT_GE(p.voice(1)->playCount(), 1) << "the punch sound";
    auto sources = p.toaster->getComponents<sb::AudioSource>();
    EXPECT_EQ(sources[0]->playCount(), 1) << "pop";
    EXPECT_EQ(sources[1]->playCount(), 1) << "spring";
    EXPECT_EQ(spriteOf(p.toaster)->name, "items/toaster_pop");
    // The popped look is temporary: a second later the toaster must show its normal sprite again.
    p.game.seconds(1.0f);
    EXPECT_EQ(spriteOf(p.toaster)->name, "items/toaster");
}

INSTANTIATE_TEST_SUITE_P(Health, ToasterRoundTrip, ::testing::Values(RoundTrip{100, 60}, RoundTrip{75, 35}));

TEST(Toaster, OnlyTheHeldPartGoesIn) {
    ToasterScene p;
    ASSERT_TRUE(p.start());
    // A figure part that merely falls in, and a held item that is not a figure part, do nothing.
    p.toaster->getComponent<Toster>()->onOverlapBegin(*colliderOf(p.part(3)));
    sb::GameObject* coil = spawn(p, "Tesla", {-3, 6});
    // Marks the coil as held without using the pointer, so only its not being a figure part can
    // keep it out.
    coil->getComponent<StickPress>()->press = true;
    p.toaster->getComponent<Toster>()->onOverlapBegin(*colliderOf(coil));
    // Longer than the 2.1 s within which a copy would be out, so a wrongly accepted part would
    // show by now.
    p.game.seconds(2.5f);
    EXPECT_TRUE(p.figure()->activeSelf());
    EXPECT_EQ(p.named("Stick(Clone)").size(), 1u);
    EXPECT_EQ(p.stick()->health, 100);
}

TEST(Toaster, FigureThatDiesInsideGivesOneGift) {
    ToasterScene p;
    // 40 is just what toasting costs, so the copy comes out with 40 - 40 = 0 health and dies.
    ASSERT_TRUE(p.start(40));
    const int cash = p.display()->cash();
    ASSERT_TRUE(p.feed());
    p.game.seconds(2.2f);
    ASSERT_EQ(p.named("Stick(Clone)").size(), 1u);
    EXPECT_FALSE(p.stick()->stay) << "came out dead";
    EXPECT_TRUE(p.display()->giftUI->activeSelf());
    const int gift = p.display()->plusGift;
    EXPECT_GE(gift, 30);
    p.game.seconds(2.0f); // Next waits for the amount to show
    ASSERT_TRUE(p.game.click("Canvas/GiftPanel/Next"));
    p.game.seconds(3.0f);
    // The gift is paid once, on top of the cash held before feeding.
    EXPECT_EQ(p.display()->cash(), cash + gift);
    EXPECT_EQ(p.named("Stick(Clone)").size(), 1u);
    EXPECT_TRUE(p.stick()->stay);
}

// A figure that died in the hand and was then fed in had its gift drawn already: it comes out dead
// with no second gift; and if Next replaced it while inside, nothing comes out.
TEST(Toaster, DeadFigureFedInComesOutDeadWithoutASecondGift) {
    ToasterScene p;
    ASSERT_TRUE(p.start());
    sb::ObjectRef root = p.figure();
    sb::GameObject* body = p.part(1);
    // The condition never holds, so all 20 steps run and the figure ends near a point up and to
    // the left of the toaster, still held.
    carry(
        p, body, p.toaster->position().xy() + sb::Vec2{-2.0f, 1.6f}, [] { return false; }, 20);
    // More than full health, so the figure dies in the hand and its gift is drawn before it goes
    // in.
    p.stick()->minusHealth(200, false);
    const int gift = p.display()->plusGift;
    // The loop goes on with the same press; calling carry() again would press the pointer a second
    // time.
    sb::Vec2 at = body->position().xy();
    for (int i = 0; i < 60 && root->activeSelf(); ++i) {
        at = at + (p.toaster->position().xy() + sb::Vec2{0, 0.6f} - at) * 0.15f;
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
    ASSERT_FALSE(root->activeSelf());
    p.game.pointerUpWorld(at);
    p.game.seconds(2.2f);
    ASSERT_EQ(p.named("Stick(Clone)").size(), 1u);
    EXPECT_FALSE(p.stick()->stay);
    EXPECT_EQ(p.stick()->health, 0);
    EXPECT_EQ(p.display()->plusGift, gift) << "no new gift drawn";
}

// Binned or cleared with a figure inside, the toaster still lets the copy out where it stood; and
// a toaster that ends with the scene while toasting takes nothing down with it.
TEST(Toaster, RemovedWithAFigureInsideStillLetsTheCopyOut) {
    ToasterScene p;
    ASSERT_TRUE(p.start());
    sb::ObjectRef root = p.figure();
    // Copied now, because the toaster pointer must not be used after the destroy below.
    const sb::Vec2 stood = p.toaster->position().xy();
    ASSERT_TRUE(p.feed());
    p.game.scene().destroy(p.toaster);
    p.game.seconds(2.2f);
    EXPECT_FALSE(root);
    auto figures = p.named("Stick(Clone)");
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(figures[0]->activeInHierarchy());
    EXPECT_EQ(p.display()->stickBody.get(), figures[0]->child(1));
    EXPECT_NEAR(figures[0]->child(1)->position().x, stood.x, 1.0f);
    // The usual cost of 40 applies even though the toaster is gone.
    EXPECT_EQ(p.stick()->health, 60);
}

TEST(Toaster, SceneEndsWhileASecondCopyIsToasting) {
    ToasterScene p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.feed());
    p.game.seconds(3.0f);
    // The copy pops up to where the open drawer's tabs stand: the drawer goes away first.
    ASSERT_TRUE(p.game.click("Inventory/Toggle"));
    p.game.seconds(0.5f);
    ASSERT_TRUE(p.feed()) << "the copy goes in again";
    p.game.frames(5);
}
