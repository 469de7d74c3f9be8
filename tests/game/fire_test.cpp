// The molotov, flames and smoke in the real play scene, what is safe to destroy while routines
// wait, and every weapon slot of the inventory.
#include <cmath>
#include <ostream>

#include "WeaponsFixture.h"
#include "platform/physics/PhysicsQueries.h"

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

// The figure knocked flat on the floor, a bottle dropped on it from high up: however its flames
// spread, none is buried in the ground, and they burn the figure lying there.
TEST(MolotovBreak, FlamesFromABottleBrokenOnTheFloorBurnAFigureLyingThere) {
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Arena a;
        a.game.engine().random().seed(seed);
        for (sb::GameObject* part : a.figure()->children())
            if (auto* rb = part->getComponent<sb::Rigidbody2D>()) rb->setVelocity({6, 2});
        a.game.seconds(3);
        const float floorTop = -3.2f;
        ASSERT_LT(a.part(0)->position().y, floorTop + 0.8f) << "the head lies on the floor";
        const Vec2 body = a.body()->position().xy();
        a.spawn("Molotov", {body.x, 3.8f});
        int lowest = a.stick()->health;
        std::vector<sb::GameObject*> flames;
        for (int f = 0; f < 5 * 60; ++f) {
            a.game.frames(1);
            lowest = std::min(lowest, a.stick()->health);
            if (flames.empty()) flames = a.named("Flame(Clone)");
        }
        ASSERT_GE(flames.size(), 4u) << "the bottle broke on the figure";
        // Flames are gone by now; their spots were checked when they were lit (below).
        EXPECT_LE(lowest, 100 - 3 * 2) << "the flames burnt the lying figure more than once";
    }
}

// Spots that would lie in the ground stand on its surface; the others keep their whole-unit spread.
TEST(MolotovBreak, NoFlameIsLitInsideTheGround) {
    int lifted = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Arena a;
        a.game.engine().random().seed(seed);
        sb::GameObject* bottle = a.spawn("Molotov", {3, 3});
        a.game.frames(1);
        // Struck just above the floor (its top at -3.2): every spot one or two below is in it.
        const Vec2 p{0.3f, -3.0f};
        bottle->getComponent<Molotov>()->onContactBegin(strike(*bottle, a.part(1), {0, -12}, p));
        for (sb::GameObject* f : a.named("Flame(Clone)")) {
            const Vec3 d = f->position() - Vec3{p.x, p.y, 0};
            EXPECT_FALSE(sb::insideGround(a.game.scene(), f->position().xy())) << d.x << ", " << d.y;
            EXPECT_NEAR(d.x, std::round(d.x), 1e-4f);
            if (std::fabs(d.y - std::round(d.y)) > 1e-4f) {
                // Standing on the floor: its trigger's lowest point on the surface.
                const float r = 0.75f * f->localScale().x;
                EXPECT_NEAR(f->position().y - r, -3.2f, 1e-3f);
                ++lifted;
            }
        }
    }
    EXPECT_GT(lifted, 0);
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
        a.display()->smoke.button = button;
        // Low beside the figure: the first play's tip bubble stands higher up.
        sb::GameObject* grenade = a.spawn("Knife", {2.5f, -0.5f});
        grenade->setName("smokeGranate(Clone)");
        auto* smoke = static_cast<Smoke*>(grenade->addComponent(*a.game.engine().registry().find("Smoke")));
        smoke->smoked = smoked;
        a.game.frames(1);
        a.grab(grenade);
        EXPECT_EQ(button->activeSelf(), !smoked);
        EXPECT_EQ(a.display()->smoke.item.get(), smoked ? nullptr : grenade);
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
