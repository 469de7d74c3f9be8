// Guns and hand tools in the real play scene: aiming, cadence, hits, pushes, sounds and cool-downs,
// driven through the pointer where a player would.
#include <cmath>
#include <ostream>

#include "WeaponsFixture.h"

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
