// The detonation buttons with the real items, buttons and explosion template of the play scene.
#include <ostream>

#include "PlayFixture.h"
#include "attacks/buttonGlobalGO.h"
#include "manipulation/StickPress.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "weapons/Smoke.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {
struct AttackScene : PlayScene {
    bool start() {
        if (!PlayScene::start()) return false;
        game.seconds(0.5f);
        return true;
    }
    sb::GameObject* spawn(const char* prefab, sb::Vec2 at) {
        std::vector<sb::AssetProblem> problems;
        sb::GameObject* t = game.engine().prefabs().get(prefab, problems);
        EXPECT_TRUE(t) << prefab;
        if (!t) return nullptr;
        sb::GameObject* o = game.scene().instantiate(*t, {at.x, at.y, 0});
        o->setActive(true);
        return o;
    }
    /// A tap on the item where it is: records it and shows its button.
    void press(sb::GameObject* item) { game.tapWorld(item->position().xy(), 1); }
    sb::GameObject* button(const char* name) {
        return game.scene().findByPath(std::string("Canvas/") + name, false);
    }
    bool live(sb::GameObject* b) {
        return b->getComponent<sb::UIImage>()->enabled() && b->getComponent<sb::UIButton>()->enabled();
    }
    /// A loose box with a body at `at`, mass 1, resting on nothing (gravity off), for push checks.
    sb::Rigidbody2D* probe(sb::Vec2 at, int colliders = 1) {
        sb::GameObject* o = game.scene().createObject("probe");
        o->setPosition({at.x, at.y, 0});
        for (int i = 0; i < colliders; ++i) {
            auto* c = o->addComponent<sb::CircleCollider2D>();
            c->radius = 0.1f;
            c->isTrigger = true; // nothing to collide with: the push alone moves it
        }
        auto* rb = o->addComponent<sb::Rigidbody2D>();
        rb->setGravityScale(0);
        rb->setMass(1);
        return rb;
    }
};
} // namespace

// Each explosive pushes every body in its radius with the same force, rim or middle, a body with two
// colliders twice, nothing outside or at the very centre; the item goes and the button hides.
struct BlastCase {
    const char* name;
    const char* prefab;
    const char* button;
    void (buttonGlobalGO::*click)();
    float radius;
    float fuse; // seconds from the click to the blast
};
std::ostream& operator<<(std::ostream& o, const BlastCase& c) {
    return o << c.name;
}
class Blast : public ::testing::TestWithParam<BlastCase> {};

TEST_P(Blast, PushesEveryBodyInTheRadiusAlikeAndNothingOutside) {
    const BlastCase& c = GetParam();
    AttackScene p;
    ASSERT_TRUE(p.start());
    // In the open air above the figure, below the ceiling and between the walls.
    const sb::Vec2 at{0, 5};
    sb::GameObject* item = p.spawn(c.prefab, at);
    item->getComponent<sb::Rigidbody2D>()->setGravityScale(0);
    sb::ObjectRef itemRef = item;
    p.display()->pressedInst = nullptr;
    // Recorded as a press would (the item is off screen).
    sb::GameObject* button = p.button(c.button);
    if (std::string(c.prefab) == "kasikara") p.display()->kasikara.item = item;
    if (std::string(c.prefab) == "granata") p.display()->granata.item = item;
    if (std::string(c.prefab) == "c4") p.display()->c4.item = item;
    button->setActive(true);

    sb::Rigidbody2D* inside = p.probe(at + sb::Vec2{1.5f, 0});
    sb::Rigidbody2D* rim = p.probe(at + sb::Vec2{-(c.radius - 0.15f), 0});
    sb::Rigidbody2D* twice = p.probe(at + sb::Vec2{0, 1.5f}, 2);
    sb::Rigidbody2D* outside = p.probe(at + sb::Vec2{c.radius + 0.3f, 0});
    sb::Rigidbody2D* centre = p.probe(at);
    p.game.frames(1);

    ASSERT_LT((item->position().xy() - at).length(), 0.001f) << "the item hangs where it was put";
    (button->getComponent<buttonGlobalGO>()->*c.click)();
    p.game.seconds(c.fuse);
    p.game.frames(1);
    ASSERT_FALSE(itemRef) << "the item is gone";
    const float v = inside->velocity().length();
    EXPECT_GT(v, 1.0f);
    EXPECT_GT(inside->velocity().x, 0) << "straight away from the item";
    EXPECT_NEAR(rim->velocity().length(), v, v * 0.02f) << "the rim takes the same push";
    EXPECT_LT(rim->velocity().x, 0);
    EXPECT_NEAR(twice->velocity().length(), 2 * v, v * 0.04f) << "once per collider";
    EXPECT_LT(outside->velocity().length(), 0.01f);
    EXPECT_LT(centre->velocity().length(), 0.01f) << "no direction at the centre";
    EXPECT_EQ(p.named("explosion(Clone)").size(), 1u);
    EXPECT_GE(button->getComponent<buttonGlobalGO>()->aSource->playCount(), 1);

    // Half a second on the button hides itself, ready for the next time; the effect ends itself.
    EXPECT_FALSE(p.live(button));
    p.game.seconds(0.55f);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(p.live(button));
    p.game.seconds(1.0f);
    EXPECT_TRUE(p.named("explosion(Clone)").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Blast,
    ::testing::Values(BlastCase{"kasikara", "kasikara", "AttackKasikara", &buttonGlobalGO::OnClickKasikara, 5,
                                0},
                      BlastCase{"granata", "granata", "AttackGranata", &buttonGlobalGO::OnClickGranata, 6, 0},
                      BlastCase{"c4", "c4", "AttackC4", &buttonGlobalGO::OnClickC4, 7, 0.63f}));

// The whole road by pointer: place a grenade beside the figure, press it, click its button. The
// figure loses 20 once although many of its parts are in the radius; one in cool-down loses nothing;
// a dead one is pushed but not hurt.
TEST(Blast, HurtsEachFigureOnceAndNotInCoolDownOrDead) {
    for (const char* state : {"ready", "coolDown", "dead"}) {
        SCOPED_TRACE(state);
        AttackScene p;
        ASSERT_TRUE(p.start());
        sb::GameObject* g = p.spawn("granata", p.part(1)->position().xy() + sb::Vec2{1.2f, 0.6f});
        p.game.frames(2);
        p.press(g);
        ASSERT_EQ(p.display()->granata.item.get(), g);
        ASSERT_TRUE(p.button("AttackGranata")->activeSelf());
        int expected = 80;
        if (std::string(state) == "coolDown") {
            p.stick()->minusHealth(5, false);
            expected = 95;
        } else if (std::string(state) == "dead") {
            p.stick()->minusHealth(200, false);
            expected = 0;
        }
        const sb::Vec2 before = p.part(1)->position().xy();
        if (std::string(state) == "dead")
            // The gift panel's veil covers the button now: the handler runs as a press would.
            p.button("AttackGranata")->getComponent<buttonGlobalGO>()->OnClickGranata();
        else
            ASSERT_TRUE(p.game.click("Canvas/AttackGranata"));
        p.game.frames(10);
        EXPECT_EQ(p.stick()->health, expected);
        EXPECT_GT((p.part(1)->position().xy() - before).length(), 0.1f) << "pushed away";
    }
}

TEST(C4, FuseBeepsThenBlastsWhereTheLastPressedC4IsNow) {
    AttackScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* first = p.spawn("c4", {3, -2.8f});
    sb::GameObject* second = p.spawn("c4", {-3, -2.8f});
    sb::ObjectRef firstRef = first, secondRef = second;
    p.game.seconds(0.5f);
    p.press(first);
    sb::GameObject* button = p.button("AttackC4");
    auto* go = button->getComponent<buttonGlobalGO>();
    ASSERT_TRUE(p.game.click("Canvas/AttackC4"));
    EXPECT_FALSE(p.live(button)) << "no second fuse from the same button";
    EXPECT_EQ(go->aSource->lastPlayed(), p.display()->sounds[8]) << "the beep";
    // A second C4 pressed and dragged during the fuse: the blast is at it, where it was dragged.
    p.game.pointerDownWorld(second->position().xy());
    p.game.frames(1);
    p.game.pointerMoveWorld({-5, -2.0f});
    p.game.frames(4);
    EXPECT_TRUE(p.named("explosion(Clone)").empty()) << "still in the fuse";
    p.game.seconds(0.63f);
    ASSERT_FALSE(secondRef);
    EXPECT_TRUE(firstRef) << "the first stays";
    auto booms = p.named("explosion(Clone)");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_LT(booms[0]->position().x, -4.0f);
    EXPECT_EQ(go->aSource->lastPlayed(), p.display()->sounds[9]) << "the blast";
    p.game.pointerUpWorld({-5, -2.0f});
    p.game.seconds(0.6f);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(p.live(button));
    // The first can be armed again.
    p.press(first);
    EXPECT_TRUE(button->activeSelf());
    ASSERT_TRUE(p.game.click("Canvas/AttackC4"));
    p.game.seconds(0.7f);
    EXPECT_FALSE(firstRef);
}

// An item that went (binned, cleared, or deleted during the fuse) while its button was up: nothing
// explodes anywhere and the button hides itself, ready for the next item.
struct StaleCase {
    const char* prefab;
    const char* button;
    bool duringFuse;
};
std::ostream& operator<<(std::ostream& o, const StaleCase& c) {
    return o << c.prefab << (c.duringFuse ? " during the fuse" : "");
}
class StaleDetonation : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleDetonation, NothingExplodesAndTheButtonHides) {
    const StaleCase& c = GetParam();
    AttackScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* item = p.spawn(c.prefab, {3, -2.8f});
    p.display()->globalList.restore(*item); // listed as the inventory lists it
    p.game.seconds(0.5f);
    p.press(item);
    sb::GameObject* button = p.button(c.button);
    ASSERT_TRUE(button->activeSelf());
    const int health = p.stick()->health;
    if (c.duringFuse) {
        ASSERT_TRUE(p.game.click(std::string("Canvas/") + c.button));
        p.game.scene().destroy(item);
        p.game.seconds(0.7f);
        EXPECT_TRUE(button->activeSelf()) << "hides with its usual delay";
        p.game.seconds(0.5f);
    } else {
        // The delete-all button clears it (the bin does the same through the item's destruction).
        ASSERT_TRUE(p.game.click("Canvas/ToolbarCanvas/Toolbar/DeleteAll"));
        p.game.frames(2);
        ASSERT_TRUE(p.game.click(std::string("Canvas/") + c.button));
        p.game.frames(2);
    }
    EXPECT_TRUE(p.named("explosion(Clone)").empty());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(p.live(button));
    EXPECT_EQ(p.stick()->health, health);
}

INSTANTIATE_TEST_SUITE_P(Items, StaleDetonation,
                         ::testing::Values(StaleCase{"granata", "AttackGranata", false},
                                           StaleCase{"c4", "AttackC4", false},
                                           StaleCase{"c4", "AttackC4", true}));

// otherButtonsOff hides the kasikara button at every press, also in the half second after a blast:
// the button must still come back working.
TEST(Kasikara, ButtonHiddenByAPressAfterItsBlastWorksNextTime) {
    AttackScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* a = p.spawn("kasikara", {4, -2.8f});
    sb::GameObject* b = p.spawn("kasikara", {-4, -2.8f});
    sb::ObjectRef bRef = b;
    p.game.seconds(0.5f);
    p.press(a);
    ASSERT_TRUE(p.game.click("Canvas/AttackKasikara"));
    p.game.frames(3);
    p.tapPart(1); // any press hides it
    sb::GameObject* button = p.button("AttackKasikara");
    EXPECT_FALSE(button->activeSelf());
    p.game.seconds(1.0f);
    p.press(b);
    ASSERT_TRUE(button->activeSelf());
    EXPECT_TRUE(p.live(button));
    ASSERT_TRUE(p.game.click("Canvas/AttackKasikara"));
    p.game.frames(2);
    EXPECT_FALSE(bRef);
}

// The player's whole road for each explosive: bought, spawned from page 3, carried beside the
// figure, pressed, set off from its button. The figure is hurt and thrown, the item is gone.
struct ShopCase {
    const char* slot;
    const char* clone;
    const char* button;
    int damage;
    float wait;
};
std::ostream& operator<<(std::ostream& o, const ShopCase& c) {
    return o << c.clone;
}
class ExplosiveSession : public ::testing::TestWithParam<ShopCase> {};

TEST_P(ExplosiveSession, SpawnCarryPressAndSetOff) {
    const ShopCase& c = GetParam();
    AttackScene p;
    p.game.settings().setInt(c.slot, 1);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.game.click("Tabs/Tab3"));
    ASSERT_TRUE(p.game.click(c.slot));
    auto items = p.named(c.clone);
    ASSERT_EQ(items.size(), 1u);
    sb::ObjectRef item = items[0];
    ASSERT_TRUE(p.game.click("Inventory/Toggle"));
    p.game.seconds(1.0f);

    // Carry it to the figure's right and let go; then a tap records it.
    const sb::Vec2 to = p.part(1)->position().xy() + sb::Vec2{1.5f, 0.5f};
    sb::Vec2 at = item->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(1);
    for (int i = 0; i < 30; ++i) {
        at = at + (to - at) * 0.2f;
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
    p.game.pointerUpWorld(at);
    p.game.seconds(0.5f);
    p.press(item.get());
    ASSERT_TRUE(p.button(c.button)->activeSelf());

    const sb::Vec2 before = p.part(1)->position().xy();
    ASSERT_TRUE(p.game.click(std::string("Canvas/") + c.button));
    p.game.seconds(c.wait + 0.2f);
    EXPECT_FALSE(item);
    EXPECT_EQ(p.stick()->health, 100 - c.damage);
    EXPECT_GT((p.part(1)->position().xy() - before).length(), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Page3, ExplosiveSession,
                         ::testing::Values(ShopCase{"slotKasikara", "kasikara(Clone)", "AttackKasikara", 10,
                                                    0},
                                           ShopCase{"slotGranata", "granata(Clone)", "AttackGranata", 20, 0},
                                           ShopCase{"slotC4", "c4(Clone)", "AttackC4", 40, 0.63f}));

// A grenade carried into the bin leaves its button up; the click then sets nothing off there or
// anywhere and the button goes.
TEST(StaleDetonation, GrenadeBinnedThenClicked) {
    AttackScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* g = p.spawn("granata", {-3, -2.8f});
    sb::ObjectRef gRef = g;
    p.game.seconds(0.5f);
    sb::Vec2 at = g->position().xy();
    const sb::Vec2 binAt = p.game.scene().find("Bin")->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(1);
    ASSERT_EQ(p.display()->granata.item.get(), g);
    for (int i = 0; i < 60 && gRef; ++i) {
        at = at + (binAt - at) * 0.2f;
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
    ASSERT_FALSE(gRef) << "binned";
    p.game.pointerUpWorld(at);
    p.game.frames(1);
    sb::GameObject* button = p.button("AttackGranata");
    ASSERT_TRUE(button->activeSelf()) << "the bin leaves the grenade's button up";
    const int health = p.stick()->health;
    ASSERT_TRUE(p.game.click("Canvas/AttackGranata"));
    p.game.frames(2);
    EXPECT_TRUE(p.named("explosion(Clone)").empty());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(p.stick()->health, health);
}

// The smoke grenade: a press shows the smoke button; its click puts a smoke cloud where the grenade
// lies, removes the grenade and hides the button at once. One that has smoked offers no button.
TEST(SmokeGrenade, ReplacedByItsCloud) {
    AttackScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* g = p.spawn("smokeGranate", {3, -2.8f});
    sb::ObjectRef gRef = g;
    p.game.seconds(0.5f);
    p.press(g);
    sb::GameObject* button = p.button("AttackSmoke");
    ASSERT_TRUE(button->activeSelf());
    ASSERT_EQ(p.display()->smoke.item.get(), g);
    const sb::Vec3 at = g->position();
    ASSERT_TRUE(p.game.click("Canvas/AttackSmoke"));
    EXPECT_FALSE(gRef);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(p.display()->smoke.item);
    auto clouds = p.named(p.display()->smokeEffect->name() + "(Clone)");
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_LT((clouds[0]->position() - at).length(), 0.3f);
    EXPECT_TRUE(p.named("explosion(Clone)").empty()) << "smoke, no blast";

    sb::GameObject* used = p.spawn("smokeGranate", {-3, -2.8f});
    used->getComponent<Smoke>()->smoked = true;
    p.game.seconds(0.5f);
    p.press(used);
    EXPECT_FALSE(button->activeSelf()) << "a grenade that has smoked offers no button";
}

// A C4 buried in a pile of 250 items of every weight throws them clear of it: each item takes the
// same speed whatever it weighs, while the figure among them is blown about but stays inside the
// arena (its walls' inner faces at x = -8.5 and 8.5, the ceiling at 9).
TEST(Blast, AC4InAPileOf250ItemsThrowsThemClearAndTheFigureStaysInTheArena) {
    AttackScene p;
    ASSERT_TRUE(p.start());
    const sb::Vec2 at{2, -3};
    sb::GameObject* c4 = p.spawn("c4", at);
    const char* kinds[] = {"Watermelon", "BowlingBall", "CinderBlock", "Barbell", "Anvil", "Safe"};
    std::vector<sb::ObjectRef> items;
    for (int i = 0; i < 250; ++i) {
        const float x = -6.5f + 13.0f * float(i % 10) / 9.0f;
        items.push_back(p.spawn(kinds[i % 6], {x, 4}));
        if (i % 10 == 9) p.game.frames(12);
    }
    p.game.seconds(5);
    const sb::Vec2 c = c4->position().xy();
    std::vector<std::pair<sb::ObjectRef, sb::Vec2>> near;
    for (sb::ObjectRef& o : items)
        if (o && (o->position().xy() - c).length() < 3) near.emplace_back(o, o->position().xy());
    ASSERT_GE(near.size(), 20u) << "the C4 lies inside the pile";

    p.display()->c4.item = c4;
    p.button("AttackC4")->setActive(true);
    p.button("AttackC4")->getComponent<buttonGlobalGO>()->OnClickC4();
    p.game.seconds(0.63f);
    int cleared = 0;
    float highest = -100, leftmost = 100, rightmost = -100;
    for (int f = 0; f < 180; ++f) {
        p.game.frames(1);
        if (f == 20)
            for (auto& [o, was] : near)
                if (o && (o->position().xy() - c).length() > 3.5f) ++cleared;
        for (sb::GameObject* part : p.figure()->children()) {
            highest = std::max(highest, part->position().y);
            leftmost = std::min(leftmost, part->position().x);
            rightmost = std::max(rightmost, part->position().x);
        }
    }
    EXPECT_GE(cleared, int(near.size()) * 3 / 4) << "of " << near.size() << " items within 3 units";
    EXPECT_LT(highest, 9.0f);
    EXPECT_GT(leftmost, -8.5f);
    EXPECT_LT(rightmost, 8.5f);
}
