// Guns, hand tools, the molotov, flames and smoke in the real play scene: aiming, cadence, hits,
// pushes, sounds, cool-downs and lifetimes, driven through the pointer where a player would.
#include <cmath>
#include <ostream>

#include "PlayFixture.h"
#include "manipulation/StickPress.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/Aim.h"
#include "weapons/Fire.h"
#include "weapons/GunShot.h"
#include "weapons/Molotov.h"
#include "weapons/Pegla.h"
#include "weapons/Smoke.h"
#include "weapons/Weapon.h"

using namespace stickbox;
using namespace stickbox::test;
using sb::Vec2;
using sb::Vec3;

namespace {

/// The play scene with the figure standing still, and items cloned from their prefabs.
struct Arena : PlayScene {
    Arena() {
        EXPECT_TRUE(start());
        // The inventory drawer slides away, leaving the whole world to the pointer.
        EXPECT_TRUE(game.click("Inventory/Toggle"));
        game.seconds(0.5f);
    }
    sb::GameObject* spawn(const std::string& prefab, Vec2 at) {
        std::vector<sb::AssetProblem> problems;
        sb::GameObject* t = game.engine().prefabs().get(prefab, problems);
        EXPECT_TRUE(t) << prefab;
        if (!t) return nullptr;
        sb::GameObject* o = game.scene().instantiate(*t, {at.x, at.y, 0});
        o->setActive(true);
        return o;
    }
    sb::GameObject* body() { return display()->stickBody.get(); }
    /// Presses the pointer on the item where it is now and keeps it down.
    void grab(sb::GameObject* item) {
        game.pointerDownWorld(item->position().xy());
        game.frames(1);
        EXPECT_TRUE(item->getComponent<StickPress>()->press) << item->name();
    }
    void holdAt(Vec2 world, int frames = 1) {
        game.pointerMoveWorld(world);
        game.frames(frames);
    }
    void release() {
        game.pointerUpWorld(game.input().pointerPosition());
        game.frames(1);
    }
    int shots(sb::GameObject* gun) { return gun->getComponent<sb::AudioSource>()->playCount(); }
};

float wrap(float deg) {
    float d = std::fmod(deg, 360.0f);
    return d < 0 ? d + 360 : d;
}

float angleGap(float a, float b) {
    float d = std::fabs(wrap(a) - wrap(b));
    return std::min(d, 360 - d);
}

} // namespace

// The shared aiming step, one row per aimed item: the axis that ends up on the target, and the
// scale component that flips on the left. Exactly +-90 counts as facing right.
TEST(Aiming, OffsetsAndMirrorsOfEveryAimedItem) {
    Arena a;
    sb::GameObject* item = a.game.scene().createObject("item");
    item->setLocalScale({0.8f, 1.2f, 1});
    struct Case {
        AimKind kind;
        float targetAngle; // where the target lies, seen from the item
        float rotation;    // the item's rotation after the step
        float sx, sy;      // its scale after the step
    };
    const Case cases[] = {
        {AimKind::Weapon, 30, 30, 0.8f, 1.2f},        {AimKind::Weapon, 90, 90, 0.8f, 1.2f},
        {AimKind::Weapon, 90.5f, 90.5f, 0.8f, -1.2f}, {AimKind::Weapon, -90, -90, 0.8f, 1.2f},
        {AimKind::Weapon, 180, 180, 0.8f, -1.2f},     {AimKind::Weapon, -135, -135, 0.8f, -1.2f},
        {AimKind::Noz, 180, 180, 0.8f, 1.2f},         {AimKind::Noz, -45, -45, 0.8f, 1.2f},
        {AimKind::Pegla, 180, 270, -0.8f, 1.2f},      {AimKind::Pegla, 0, 90, 0.8f, 1.2f},
        {AimKind::Taser, 180, 90, 0.8f, 1.2f},        {AimKind::Taser, 45, -45, 0.8f, 1.2f},
        {AimKind::Glove, 180, 90, -0.8f, 1.2f},       {AimKind::Glove, 10, -80, 0.8f, 1.2f},
    };
    for (const Case& c : cases) {
        // Each case starts from a positive scale, so every flip is the step's own doing.
        item->setLocalScale({0.8f, 1.2f, 1});
        item->setPosition({1, 2, 0});
        const float r = c.targetAngle / 57.29578f;
        float rot = 0;
        Vec3 diff;
        aimAt(*item, Vec3{1 + 3 * std::cos(r), 2 + 3 * std::sin(r), 0}, c.kind, rot, diff);
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind) << " at " << c.targetAngle);
        EXPECT_NEAR(angleGap(item->eulerAngles().z, c.rotation), 0, 0.01f);
        EXPECT_FLOAT_EQ(item->localScale().x, c.sx);
        EXPECT_FLOAT_EQ(item->localScale().y, c.sy);
        if (kAimRules[int(c.kind)].mirror != AimMirror::None) {
            EXPECT_EQ(item->localScale().z, 0) << "the depth scale becomes 0";
        }
        EXPECT_NEAR(diff.length(), 1, 1e-5f);
    }
    // Right on the target: aims at 0 degrees (plus the offset).
    float rot = 5;
    Vec3 diff{1, 0, 0};
    aimAt(*item, item->position(), AimKind::Pegla, rot, diff);
    EXPECT_EQ(rot, 0);
    EXPECT_EQ(diff, (Vec3{}));
    EXPECT_NEAR(angleGap(item->eulerAngles().z, 90), 0, 0.01f);
}

// Held, a gun turns toward the figure's body on whichever side it is; let go, it keeps its pose.
TEST(Aiming, AHeldGunFollowsTheFigureAndAReleasedOneStays) {
    Arena a;
    sb::GameObject* gun = a.spawn("Revolver", {2.5f, 1.5f});
    a.game.frames(1);
    a.grab(gun);
    const Vec2 spots[] = {{3, 1}, {-3, 1}, {-2.5f, -3}, {2, -3}, {0.5f, 2.5f}};
    for (Vec2 at : spots) {
        a.holdAt(at, 20);
        const Vec3 d = a.body()->position() - gun->position();
        const float expected = std::atan2(d.y, d.x) * 57.29578f;
        SCOPED_TRACE(::testing::Message() << "held at " << at.x << ", " << at.y);
        // The body sways a little between the aiming step and the end of the frame.
        EXPECT_LT(angleGap(gun->eulerAngles().z, expected), 6);
        EXPECT_EQ(gun->localScale().y<0, std::fabs(expected)> 90) << "upright on both sides";
        EXPECT_GT(gun->localScale().x, 0) << "x scale never flips";
    }
    a.release();
    // Floating where it was let go, it keeps its pose while the figure moves past it.
    auto* rb = gun->getComponent<sb::Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setVelocity({0, 0});
    rb->setAngularVelocity(0);
    const float kept = gun->eulerAngles().z;
    const float keptScale = gun->localScale().y;
    a.body()->getComponent<sb::Rigidbody2D>()->setVelocity({0, 12});
    a.game.frames(20);
    EXPECT_LT(angleGap(gun->eulerAngles().z, kept), 1) << "a dropped gun stops aiming";
    EXPECT_EQ(gun->localScale().y, keptScale);
}

// Held away from the figure, each gun fires first after its interval, then every interval + 0.05 s,
// and stops when let go; any other gunIndex fires once a second.
TEST(GunFiring, EachGunFiresAtItsCadenceWhileHeld) {
    struct Case {
        const char* prefab;
        int gunIndex; // -1: the prefab's own
        float interval;
    };
    const Case cases[] = {{"Revolver", -1, 0.85f}, {"Rifle", -1, 0.4f}, {"Sniper", -1, 1.0f},
                          {"Shotgun", -1, 0.9f},   {"Smg", -1, 0.3f},   {"Pistol", -1, 0.6f},
                          {"Pistol", 0, 1.0f},     {"Pistol", 7, 1.0f}, {"Pistol", -3, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.prefab << " gunIndex " << c.gunIndex);
        Arena a;
        sb::GameObject* gun = a.spawn(c.prefab, {-6, 3});
        auto* w = gun->getComponent<Weapon>();
        if (c.gunIndex != -1) w->gunIndex = c.gunIndex;
        EXPECT_FLOAT_EQ(Weapon::intervalOf(w->gunIndex), c.interval);
        a.game.frames(1);
        a.grab(gun);
        const int interval = int(std::lround(c.interval * 60));
        a.game.frames(interval - 2);
        EXPECT_EQ(a.shots(gun), 0) << "nothing before the first interval";
        a.game.frames(2);
        EXPECT_EQ(a.shots(gun), 1) << "the first shot, one interval after the press";
        // Six more cycles of interval + 0.05 s.
        a.game.frames(6 * (interval + 3));
        EXPECT_EQ(a.shots(gun), 7);
        a.release();
        a.game.seconds(3);
        EXPECT_EQ(a.shots(gun), 7) << "let go: no shot after";
        EXPECT_FALSE(gun->child(0)->activeSelf());
    }
}

TEST(GunFiring, ShortPressesReleasesInTheFlashAndTwoLoops) {
    Arena a;
    sb::GameObject* gun = a.spawn("Smg", {-6, 3}); // 0.3 s
    a.game.frames(1);
    // A press shorter than the interval fires nothing.
    a.grab(gun);
    a.game.frames(10);
    a.release();
    a.game.seconds(1);
    EXPECT_EQ(a.shots(gun), 0);

    // Released during the flash: the flash still goes out and no loop follows.
    a.grab(gun);
    a.game.frames(18);
    ASSERT_EQ(a.shots(gun), 1);
    EXPECT_TRUE(gun->child(0)->activeSelf()) << "the shot object shows";
    a.release();
    a.game.frames(4);
    EXPECT_FALSE(gun->child(0)->activeSelf());
    a.game.seconds(1);
    EXPECT_EQ(a.shots(gun), 1);

    // Let go and pressed again within the interval: two loops; the second's shots that come within
    // a tenth of a second of the first's are skipped, and both keep going while held.
    a.grab(gun);
    a.game.frames(4);
    a.release();
    a.grab(gun);
    a.game.frames(17); // the first loop fires; the second reaches its shot 5 frames later
    EXPECT_EQ(a.shots(gun), 2);
    a.game.frames(6);
    EXPECT_EQ(a.shots(gun), 2) << "within 0.1 s of the other loop's shot: skipped";
    a.game.seconds(2);
    EXPECT_GE(a.shots(gun), 2 + 5) << "both loops go on while held";
    a.release();
    EXPECT_FALSE(gun->child(0)->activeSelf());
}

// A held gun aimed at the figure hurts it through its shot object, which shows only briefly, and
// jolts the body; the figure stays in the world.
TEST(GunFiring, ShotsHitTheBodyAndJoltIt) {
    for (const char* prefab : {"Pistol", "Revolver", "Smg", "Shotgun", "Rifle", "Sniper"}) {
        SCOPED_TRACE(prefab);
        Arena a;
        sb::GameObject* gun = a.spawn(prefab, {3.2f, -0.6f});
        a.game.frames(1);
        const int minus = gun->child(0)->getComponent<GunShot>()->minusHea;
        a.grab(gun);
        auto* body = a.body()->getComponent<sb::Rigidbody2D>();
        int shown = 0, longestShow = 0, firstHit = 0;
        float jolt = 0;
        for (int f = 0; f < 150 && a.stick()->health > 0; ++f) {
            const int before = a.stick()->health;
            a.game.frames(1);
            shown = gun->child(0)->activeSelf() ? shown + 1 : 0;
            longestShow = std::max(longestShow, shown);
            if (!firstHit && a.stick()->health < before) {
                // The hit comes after a step; its push acts in the next one.
                firstHit = before - a.stick()->health;
                const Vec2 v0 = body->velocity();
                a.game.frames(1);
                jolt = (body->velocity() - v0).length();
            }
        }
        EXPECT_EQ(firstHit, minus) << "one shot takes minusHea";
        EXPECT_LE(longestShow, 3) << "the shot object shows for 0.05 s";
        EXPECT_GT(jolt, 0.8f) << "a shot jolts the body";
        EXPECT_LT(jolt, 12) << "but does not fling it";
        a.release();
        a.game.seconds(2);
        for (sb::GameObject* part : a.figure()->children()) {
            EXPECT_LT(std::fabs(part->position().x), 30);
            EXPECT_GT(part->position().y, -5);
        }
    }
}

// Only the part named "telo1" counts, by name; a hit in the figure's cool-down still pushes.
TEST(GunFiring, ShotCountsTheBodyByNameAndPushesThroughTheCoolDown) {
    Arena a;
    sb::GameObject* gun = a.spawn("Pistol", {2.5f, -0.5f});
    auto* shot = gun->child(0)->getComponent<GunShot>();
    sb::GameObject* head = a.part(0);
    head->setTag("telo1");
    shot->onOverlapBegin(*head->getComponent<sb::Collider2D>());
    a.game.frames(1);
    EXPECT_EQ(a.stick()->health, 100) << "the tag telo1 is not the name";

    a.stick()->minusHealth(1, false); // the cool-down runs now
    auto* body = a.body()->getComponent<sb::Rigidbody2D>();
    shot->onOverlapBegin(*a.body()->getComponent<sb::Collider2D>());
    const Vec2 v0 = body->velocity();
    a.game.frames(1);
    EXPECT_EQ(a.stick()->health, 99);
    EXPECT_LT(body->velocity().x - v0.x, -0.5f) << "pushed away from the shot, toward -x";
}

namespace {

/// Moves a held tool from its place into the figure part `partIndex` until the figure's health
/// first changes; the change (0 when none in a second).
int pressInto(Arena& a, sb::GameObject* tool, int partIndex, Vec2* partVelocity = nullptr) {
    a.grab(tool);
    Vec2 from = tool->position().xy();
    for (int f = 0; f < 60; ++f) {
        const int before = a.stick()->health;
        const Vec2 target = a.part(partIndex)->position().xy();
        a.holdAt(from + (target - from) * std::min(1.0f, (f + 1) / 20.0f));
        if (a.stick()->health != before) {
            // The hit comes after a step; its push acts in the next one.
            const int taken = before - a.stick()->health;
            a.game.frames(1);
            if (partVelocity) *partVelocity = a.part(partIndex)->getComponent<sb::Rigidbody2D>()->velocity();
            return taken;
        }
    }
    return 0;
}

} // namespace

// Each tool pressed onto the figure: its damage, a push that sends the part flying, its sound.
TEST(HandTools, DamagePushAndSoundOfEachTool) {
    struct Case {
        const char* prefab;
        int damage;
    };
    for (Case c : {Case{"Knife", 12}, Case{"Iron", 5}, Case{"Taser", 15}}) {
        SCOPED_TRACE(c.prefab);
        Arena a;
        sb::GameObject* tool = a.spawn(c.prefab, {1.6f, -0.2f});
        a.game.frames(1);
        Vec2 v;
        // The forearm: a limb the push can throw.
        EXPECT_EQ(pressInto(a, tool, 8, &v), c.damage);
        EXPECT_GE(tool->getComponent<sb::AudioSource>()->playCount(), 1);
        EXPECT_GT(v.length(), 2) << "the cut throws the part";
        // Let the limb fly: it goes about a body length and the figure stays in the world.
        a.release();
        Vec2 start = a.part(8)->position().xy();
        float farthest = 0;
        for (int f = 0; f < 60; ++f) {
            a.game.frames(1);
            farthest = std::max(farthest, (a.part(8)->position().xy() - start).length());
        }
        EXPECT_GT(farthest, 1.2f);
        EXPECT_LT(farthest, 5);
    }
}

TEST(HandTools, GloveTurnsButHurtsNobody) {
    Arena a;
    sb::GameObject* glove = a.spawn("Glove", {1.6f, -0.2f});
    a.game.frames(1);
    pressInto(a, glove, 1);
    a.holdAt(a.part(1)->position().xy() + Vec2{1.5f, 0}, 10);
    EXPECT_NEAR(angleGap(glove->eulerAngles().z, 90), 0, 12) << "+y toward the figure on its left";
    EXPECT_LT(glove->localScale().x, 0);
}

// Direct contacts, so that the timing is exact: the iron rests 0.4 s after a burn; only parts tagged
// "stick" count; a tool that is not held hurts nobody; a hit in the cool-down pushes and sounds.
TEST(HandTools, IronRestTagsAndDroppedTools) {
    Arena a;
    sb::GameObject* iron = a.spawn("Iron", {2, 2});
    auto* press = iron->getComponent<StickPress>();
    auto* pegla = iron->getComponent<Pegla>();
    auto* sound = iron->getComponent<sb::AudioSource>();
    // What one contact took off the figure (regeneration runs between them).
    auto contact = [&](sb::GameObject* part) {
        sb::Contact c;
        c.otherObject = part;
        c.other = part->getComponent<sb::Collider2D>();
        const int before = a.stick()->health;
        pegla->onContactBegin(c);
        return before - a.stick()->health;
    };
    a.game.frames(1);
    EXPECT_EQ(contact(a.part(1)), 0) << "not held: nothing";
    EXPECT_EQ(sound->playCount(), 0);

    press->press = true;
    EXPECT_EQ(contact(a.part(1)), 5);
    EXPECT_EQ(sound->playCount(), 1);
    a.game.seconds(0.3f);
    EXPECT_EQ(contact(a.part(1)), 0) << "resting";
    EXPECT_EQ(sound->playCount(), 1) << "no sound while resting either";
    a.game.seconds(0.15f);
    EXPECT_EQ(contact(a.part(1)), 5) << "0.45 s after the first burn";

    // Inside the figure's cool-down: nothing taken, but the push, the sound and the rest come.
    a.game.seconds(0.5f);
    a.stick()->minusHealth(1, false);
    auto* rb = a.part(1)->getComponent<sb::Rigidbody2D>();
    EXPECT_EQ(contact(a.part(1)), 0);
    const Vec2 v0 = rb->velocity();
    a.game.frames(1);
    EXPECT_EQ(sound->playCount(), 3);
    EXPECT_GT((rb->velocity() - v0).length(), 0.3f);
    a.game.seconds(0.25f);
    EXPECT_EQ(contact(a.part(1)), 0) << "the rest started all the same";
    EXPECT_EQ(sound->playCount(), 3);

    // Parts tagged otherwise are ignored.
    a.game.seconds(0.5f);
    for (const char* tag : {"telo1", "glava", "Untagged"}) {
        a.part(3)->setTag(tag);
        EXPECT_EQ(contact(a.part(3)), 0) << tag;
    }
    EXPECT_EQ(sound->playCount(), 3);
}

TEST(HandTools, ToolsDroppedOntoTheFigureHurtNobody) {
    for (const char* prefab : {"Knife", "Iron", "Taser"}) {
        Arena a;
        a.spawn(prefab, {0, 1.5f});
        a.game.seconds(2);
        EXPECT_EQ(a.stick()->health, 100) << prefab;
    }
}

namespace {

sb::Contact strike(sb::GameObject& bottle, sb::GameObject* other, Vec2 velocity, Vec2 point) {
    sb::Contact c;
    c.self = bottle.getComponent<sb::Collider2D>();
    c.otherObject = other;
    c.other = other ? other->getComponent<sb::Collider2D>() : nullptr;
    c.velocity = velocity;
    c.pointCount = 1;
    c.points[0] = point;
    return c;
}

} // namespace

// The break threshold, with the sideways speed rounded half to even; only figure parts break it.
TEST(MolotovBreak, SpeedThresholdsAndWhatItMustStrike) {
    struct Case {
        Vec2 v;
        bool breaks;
    };
    const Case cases[] = {{{8.5f, 0}, false},  {{8.6f, 0}, true},      {{-8.6f, 3}, true},
                          {{9.5f, 0}, true},   {{1, 8}, false},        {{1, 8.01f}, true},
                          {{0, -8.01f}, true}, {{8.49f, 7.99f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v.x << ", " << c.v.y);
        Arena a;
        sb::GameObject* bottle = a.spawn("Molotov", {3, 3});
        a.game.frames(1);
        bottle->getComponent<Molotov>()->onContactBegin(strike(*bottle, a.part(1), c.v, {0.3f, -1}));
        a.game.frames(1);
        EXPECT_EQ(a.named("Flame(Clone)").empty(), !c.breaks);
        EXPECT_EQ(bottle->getComponent<sb::SpriteRenderer>()->enabled(), !c.breaks);
    }
    Arena a;
    sb::GameObject* bottle = a.spawn("Molotov", {3, 3});
    a.game.frames(1);
    for (const char* other : {"Floor", "WallL"})
        bottle->getComponent<Molotov>()->onContactBegin(
            strike(*bottle, a.game.find(other), {30, 30}, {0, -3}));
    sb::GameObject* retagged = a.part(2);
    retagged->setTag("telo1");
    bottle->getComponent<Molotov>()->onContactBegin(strike(*bottle, retagged, {30, 30}, {0, -1}));
    a.game.frames(1);
    EXPECT_TRUE(a.named("Flame(Clone)").empty());
    EXPECT_TRUE(bottle->getComponent<sb::Collider2D>()->enabled());
}

// A broken bottle: its crash, hidden picture and rag, no colliders, four to six flames on whole-unit
// offsets around the contact point (never two to the right or above), gone two seconds later.
TEST(MolotovBreak, FlamesAroundTheContactAndTheBottleGoes) {
    int counts[7] = {};
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        Arena a{};
        a.game.engine().random().seed(seed);
        sb::GameObject* bottle = a.spawn("Molotov", {3, 3});
        a.game.frames(1);
        sb::ObjectRef ref = bottle;
        const Vec2 p{0.3f, -1.1f};
        bottle->getComponent<Molotov>()->onContactBegin(strike(*bottle, a.part(1), {0, -12}, p));
        // A second contact of the same step changes nothing.
        bottle->getComponent<Molotov>()->onContactBegin(strike(*bottle, a.part(0), {0, -12}, p));
        auto flames = a.named("Flame(Clone)");
        ASSERT_GE(flames.size(), 4u);
        ASSERT_LE(flames.size(), 6u);
        counts[flames.size()]++;
        int sounding = 0;
        for (sb::GameObject* f : flames) {
            const Vec3 d = f->position() - Vec3{p.x, p.y, 0};
            EXPECT_NEAR(d.x, std::round(d.x), 1e-4f);
            EXPECT_NEAR(d.y, std::round(d.y), 1e-4f);
            EXPECT_GE(d.x, -2.001f);
            EXPECT_LE(d.x, 1.001f);
            EXPECT_GE(d.y, -2.001f);
            EXPECT_LE(d.y, 1.001f);
            EXPECT_GE(f->localScale().x, 0.8f);
            EXPECT_LE(f->localScale().x, 1.4f);
            EXPECT_EQ(f->localScale().x, f->localScale().y);
            EXPECT_EQ(f->eulerAngles().z, 0);
            sounding += f->getComponent<sb::AudioSource>()->playCount();
        }
        EXPECT_EQ(sounding, 1) << "only the first flame roars";
        EXPECT_EQ(bottle->getComponent<sb::AudioSource>()->playCount(), 1);
        EXPECT_FALSE(bottle->child(0)->activeSelf());
        EXPECT_FALSE(bottle->child(1)->activeSelf());
        for (auto* c : bottle->getComponents<sb::Collider2D>())
            EXPECT_FALSE(c->enabled());
        a.game.seconds(1.95f);
        EXPECT_TRUE(ref);
        a.game.seconds(0.1f);
        EXPECT_FALSE(ref) << "removed two seconds after it broke";
    }
    EXPECT_GT(counts[4] + counts[5] + counts[6], 0);
    EXPECT_GT(counts[5], 0) << "five flames are the commonest";
}

// Thrown for real: dropped from high over the figure it breaks on it; set down gently it does not.
TEST(MolotovBreak, AHardThrowBreaksItAndASoftLandingDoesNot) {
    {
        Arena a;
        // Flung down at the figure's head.
        sb::GameObject* bottle = a.spawn("Molotov", {0, 2.5f});
        bottle->getComponent<sb::Rigidbody2D>()->setVelocity({0, -14});
        a.game.frames(30);
        EXPECT_GE(a.named("Flame(Clone)").size(), 4u);
        EXPECT_FALSE(bottle->getComponent<sb::SpriteRenderer>()->enabled());
    }
    {
        Arena a;
        sb::GameObject* bottle = a.spawn("Molotov", {0.05f, -0.4f});
        a.game.seconds(2);
        EXPECT_TRUE(a.named("Flame(Clone)").empty());
        EXPECT_TRUE(bottle->getComponent<sb::SpriteRenderer>()->enabled());
    }
}

// Flames and smoke on the figure: 3 to 5 a hit, never twice within half a second per flame, and
// each ends itself on time (a flame after 3 or 4 s, a cloud after 20 s).
TEST(Burning, FlamesAndSmokeHurtEveryHalfSecondAndEndOnTime) {
    struct Case {
        bool smoke;
        float lifeLo, lifeHi;
    };
    for (Case c : {Case{false, 3, 4}, Case{true, 20, 20}}) {
        SCOPED_TRACE(c.smoke ? "smoke" : "flame");
        for (uint64_t seed : {3u, 4u, 5u}) {
            Arena a;
            a.game.engine().random().seed(seed);
            sb::GameObject* t = c.smoke ? a.display()->smokeEffect.get() : a.display()->fireEffect.get();
            ASSERT_TRUE(t);
            // Pin the figure's body where the cloud or flame is, so it stays inside.
            auto* body = a.body()->getComponent<sb::Rigidbody2D>();
            sb::GameObject* hazard = a.game.scene().instantiate(*t, a.body()->position() - Vec3{0, 0.3f, 0});
            hazard->setActive(true);
            sb::ObjectRef ref = hazard;
            int last = 100, lastHitFrame = -1000, hits = 0, frame = 0;
            float life = 0;
            while (ref && frame < 60 * 25) {
                a.game.frames(1);
                ++frame;
                body->setVelocity({0, 0});
                if (ref) life = frame / 60.0f;
                const int h = a.stick()->health;
                if (h < last) {
                    EXPECT_GE(last - h, 3);
                    EXPECT_LE(last - h, 5);
                    EXPECT_GE(frame - lastHitFrame, 30) << "at most one hit per half second";
                    lastHitFrame = frame;
                    ++hits;
                }
                last = h;
                if (a.stick()->health <= 0) break;
            }
            if (a.stick()->health > 0) {
                EXPECT_GE(life, c.lifeLo - 0.02f);
                EXPECT_LE(life, c.lifeHi + 0.02f);
            }
            EXPECT_GE(hits, 4);
        }
    }
}

// Bottles thrown one after another set the figure ablaze until it dies: the flames of one bottle
// hit together (the figure's cool-down lets one of them count), so one bottle alone hardly beats
// the regeneration, but the flames of several bottles do.
TEST(Burning, MolotovsThrownAtTheFigureBurnItDown) {
    Arena a;
    int bottles = 0;
    for (; bottles < 20 && a.stick()->stay; ++bottles) {
        sb::GameObject* m = a.spawn("Molotov", a.part(0)->position().xy() + Vec2{0, 2.5f});
        m->getComponent<sb::Rigidbody2D>()->setVelocity({0, -14});
        // Not a whole number of half seconds, so that the bottles' flames do not hit in step.
        a.game.seconds(0.7f);
    }
    EXPECT_FALSE(a.stick()->stay) << "health " << a.stick()->health << " after " << bottles << " bottles";
    EXPECT_GE(bottles, 2);
}

TEST(SmokeButton, PressOnASmokeGrenadeOffersTheButtonUnlessItSmoked) {
    for (bool smoked : {false, true}) {
        Arena a;
        sb::GameObject* button = a.game.scene().createObject("smokeButton");
        button->setActive(false);
        a.display()->smokeButton = button;
        sb::GameObject* grenade = a.spawn("Knife", {2, 1});
        grenade->setName("smokeGranate(Clone)");
        auto* smoke = static_cast<Smoke*>(grenade->addComponent(*a.game.engine().registry().find("Smoke")));
        smoke->smoked = smoked;
        a.game.frames(1);
        a.grab(grenade);
        EXPECT_EQ(button->activeSelf(), !smoked);
        EXPECT_EQ(a.display()->globalSmoke.get(), smoked ? nullptr : grenade);
        a.release();
        sb::ObjectRef ref = grenade;
        a.game.seconds(20);
        EXPECT_FALSE(ref) << "anything with Smoke clears itself after 20 s";
    }
}

// Destroying a figure or an item while its routines or hits are pending never crashes, and the
// guns and tools just stop aiming while there is no figure.
TEST(Teardown, DestroyingThingsWithPendingRoutinesIsSafe) {
    Arena a;
    sb::GameObject* gun = a.spawn("Smg", {3, -0.6f});
    sb::GameObject* iron = a.spawn("Iron", {-2, 2});
    sb::GameObject* bottle = a.spawn("Molotov", {-3, 3});
    a.game.frames(1);
    a.grab(gun);
    a.game.frames(20); // a shot shown, its re-arm and the next loop pending
    iron->getComponent<StickPress>()->press = true;
    sb::Contact c;
    c.otherObject = a.part(1);
    iron->getComponent<Pegla>()->onContactBegin(c); // the iron's rest pending
    bottle->getComponent<Molotov>()->onContactBegin(strike(*bottle, a.part(0), {0, -12}, {0, -1}));
    sb::GameObject* smoke = a.game.scene().instantiate(*a.display()->smokeEffect, a.body()->position());
    smoke->setActive(true);
    a.game.frames(10);

    // The figure goes with flames and smoke on it; the gun aims at nothing.
    a.game.scene().destroy(a.figure());
    a.game.frames(30);
    EXPECT_FALSE(a.display()->stickBody);
    a.game.scene().destroy(iron);
    a.game.scene().destroy(bottle);
    a.game.frames(2);
    a.game.scene().destroy(gun); // held, mid-loop
    a.game.seconds(1);
    a.release();
    // A fresh figure: everything still works.
    ASSERT_TRUE(a.display()->spawnFigure());
    sb::GameObject* next = a.spawn("Pistol", {3, -0.6f});
    a.game.frames(1);
    a.grab(next);
    a.game.seconds(1.5f);
    EXPECT_LT(a.stick()->health, 100);
}

// Every item of pages 1 to 3 comes out of its slot into the scene and the delete-all list.
TEST(WeaponSlots, EverySlotSpawnsItsItem) {
    Arena a;
    ASSERT_TRUE(a.game.click("Inventory/Toggle"));
    a.game.seconds(0.5f);
    struct Case {
        int page;
        const char* slot;
        const char* item;
    };
    const Case cases[] = {
        {1, "slotPistol", "Pistol"},   {1, "slotRevolver", "Revolver"}, {1, "slotSmg", "Smg"},
        {1, "slotShotgun", "Shotgun"}, {1, "slotRifle", "Rifle"},       {1, "slotSniper", "Sniper"},
        {2, "slotKnife", "Knife"},     {2, "slotGlove", "Glove"},       {2, "slotIron", "Iron"},
        {2, "slotTaser", "Taser"},     {3, "slotMolotov", "Molotov"}};
    size_t listed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        a.game.settings().setInt(c.slot, 1);
        ASSERT_TRUE(a.game.click("Tabs/Tab" + std::to_string(c.page)));
        // A bought slot's lock is gone once the page shows it again; unlocked here by the store.
        if (sb::GameObject* lock = a.game.scene().findByPath(
                std::string("Page") + std::to_string(c.page) + "/" + c.slot + "/Lock", false))
            lock->setActive(false);
        ASSERT_TRUE(a.game.click(std::string("Page") + std::to_string(c.page) + "/" + c.slot));
        EXPECT_EQ(a.named(std::string(c.item) + "(Clone)").size(), 1u);
        EXPECT_EQ(a.display()->globalList.size(), ++listed);
        a.game.frames(1);
    }
}

// Held on the figure, each gun kills it; so does a knife pressed into it again and again.
TEST(WeaponSlots, EachGunAndTheKnifeKillTheFigure) {
    for (const char* prefab : {"Pistol", "Revolver", "Smg", "Shotgun", "Rifle", "Sniper"}) {
        Arena a;
        sb::GameObject* gun = a.spawn(prefab, {3, -0.6f});
        a.game.frames(1);
        a.grab(gun);
        for (int s = 0; s < 40 && a.stick()->stay; ++s)
            a.game.seconds(0.5f);
        EXPECT_FALSE(a.stick()->stay)
            << prefab << ": health " << a.stick()->health << " shots " << a.shots(gun) << " gun at "
            << gun->position().x << ", " << gun->position().y << " body at " << a.body()->position().x << ", "
            << a.body()->position().y;
    }
    Arena a;
    // The cut figure may be driven into the trash bin's corner, where the held knife would be binned.
    if (sb::GameObject* bin = a.game.scene().find("Bin")) bin->setActive(false);
    sb::GameObject* knife = a.spawn("Knife", {1.6f, -0.2f});
    a.game.frames(1);
    for (int cut = 0; cut < 60 && a.stick()->stay; ++cut) {
        pressInto(a, knife, 1 + cut % 4);
        a.holdAt(a.body()->position().xy() + Vec2{1.6f, 0.4f}, 10);
        a.release();
    }
    EXPECT_FALSE(a.stick()->stay) << "knife: health " << a.stick()->health;
}
