// Contact and trigger events on a real Box2D world: what is delivered, to whom, when, and what a
// handler may do while they are delivered.
#include "PhysicsTestSupport.h"

using namespace sbtest;

namespace {

TEST(ContactEvents, SolidContactBeginsOnceForBothSidesWithPointsNormalsAndImpactVelocities) {
    PhysicsScene s("contacts");
    ASSERT_TRUE(s.loaded);
    s.frames(120);
    auto box = s.probe("Box")->with(Seen::ContactBegin, "Ground");
    auto ground = s.probe("Ground")->with(Seen::ContactBegin, "Box");
    ASSERT_EQ(box.size(), 1u);
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(box[0].step, ground[0].step);

    // The box's view: the ground has no body, the normal points from the box to the ground, the
    // velocities are those of the step the contact began in, before the impact was resolved.
    const Contact& b = box[0].contact;
    EXPECT_EQ(box[0].otherObject, "Ground");
    EXPECT_FALSE(box[0].otherHasBody);
    EXPECT_NEAR(b.normal.x, 0, 1e-3);
    EXPECT_NEAR(b.normal.y, -1, 1e-3);
    EXPECT_LT(b.velocity.y, -5.5f); // fell 2 units: about 6.3 units/s
    EXPECT_EQ(b.otherVelocity, Vec2(0, 0));
    EXPECT_NEAR(b.relativeVelocity.y, -b.velocity.y, 1e-5);
    ASSERT_EQ(b.pointCount, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(b.points[i].y, 0.5f, 0.05f);
        EXPECT_LE(std::fabs(b.points[i].x), 0.55f);
    }

    const Contact& g = ground[0].contact;
    EXPECT_EQ(ground[0].otherObject, "Box");
    EXPECT_TRUE(ground[0].otherHasBody);
    EXPECT_NEAR(g.normal.y, 1, 1e-3);
    EXPECT_EQ(g.velocity, Vec2(0, 0));
    EXPECT_FLOAT_EQ(g.otherVelocity.y, b.velocity.y);

    // Resting on the ground (and asleep) is no new contact.
    s.frames(180);
    EXPECT_EQ(s.probe("Box")->of(Seen::ContactBegin).size(), 1u);
    EXPECT_NEAR(s.find("Box")->position().y, 1.0f, 0.03f);
}

TEST(ContactEvents, PosesAreWrittenBackBeforeHandlersRun) {
    PhysicsScene s("contacts");
    ASSERT_TRUE(s.loaded);
    // Step until the contact arrives; the object stands where the body is at that step.
    for (int i = 0; i < 120 && s.probe("Box")->of(Seen::ContactBegin).empty(); ++i)
        s.frames(1);
    ASSERT_FALSE(s.probe("Box")->of(Seen::ContactBegin).empty());
    EXPECT_NEAR(s.find("Box")->position().y, s.body("Box")->position().y, 1e-6);
    EXPECT_LT(s.find("Box")->position().y, 1.1f);
}

TEST(ContactEvents, TriggerOverlapBeginsOnceAndStaysEveryStepEvenAsleep) {
    PhysicsScene s("contacts");
    ASSERT_TRUE(s.loaded);
    s.frames(300); // the diver falls into the zone and comes to rest (and sleeps) on the ground in it
    Probe* zone = s.probe("Zone");
    Probe* diver = s.probe("Diver");
    auto zoneBegin = zone->with(Seen::OverlapBegin, "Diver");
    auto diverBegin = diver->with(Seen::OverlapBegin, "Zone");
    ASSERT_EQ(zoneBegin.size(), 1u);
    ASSERT_EQ(diverBegin.size(), 1u);
    EXPECT_EQ(zoneBegin[0].step, diverBegin[0].step);
    // A trigger never pushes: the diver went through it onto the ground.
    EXPECT_NEAR(s.find("Diver")->position().y, 1.0f, 0.03f);

    // A stay on every step from the one the overlap began in, for both sides.
    const uint64_t now = s.world().stepCount();
    const size_t expected = size_t(now - zoneBegin[0].step + 1);
    EXPECT_EQ(zone->with(Seen::OverlapStay, "Diver").size(), expected);
    EXPECT_EQ(diver->with(Seen::OverlapStay, "Zone").size(), expected);
    EXPECT_EQ(zone->with(Seen::OverlapStay, "Diver").back().step, now);
    // The ground is in the zone too, but two bodiless colliders never meet.
    EXPECT_TRUE(zone->with(Seen::OverlapBegin, "Ground").empty());
    // Solid contacts are not overlaps and the other way round.
    EXPECT_TRUE(zone->of(Seen::ContactBegin).empty());

    // Disabled: no further stays. Enabled again: a new overlap begins.
    s.get<Collider2D>("Diver")->setEnabled(false);
    size_t stays = zone->of(Seen::OverlapStay).size();
    s.frames(10);
    EXPECT_EQ(zone->of(Seen::OverlapStay).size(), stays);
    s.get<Collider2D>("Diver")->setEnabled(true);
    s.frames(1);
    EXPECT_EQ(zone->with(Seen::OverlapBegin, "Diver").size(), 2u);
    EXPECT_EQ(zone->of(Seen::OverlapStay).size(), stays + 1);
}

TEST(ContactEvents, ScaleChangeOfATriggerDoesNotBeginItsOverlapsAgain) {
    PhysicsScene s("contacts");
    ASSERT_TRUE(s.loaded);
    s.frames(200);
    ASSERT_EQ(s.probe("Zone")->with(Seen::OverlapBegin, "Diver").size(), 1u);
    s.find("Zone")->setLocalScale({1.2f, 1.2f, 1});
    s.frames(5);
    EXPECT_EQ(s.probe("Zone")->with(Seen::OverlapBegin, "Diver").size(), 1u);
    EXPECT_EQ(s.probe("Zone")->with(Seen::OverlapStay, "Diver").back().step, s.world().stepCount());
}

// Scaling or mirroring rebuilds a collider's fixtures; a contact that goes on through the rebuild is
// not a new one, for one fixture or several.
struct RebuildCase {
    const char* scene;
    const char* object;
    const char* other;
    Vec3 restScale;
};

TEST(ContactEvents, ScalingOrMirroringASolidColliderKeepsItsContacts) {
    const RebuildCase cases[] = {
        {"contacts", "Box", "Ground", {1, 1, 1}}, // one fixture
        {"stage", "Pill", "Floor", {1, 1, 1}},    // a capsule: three fixtures
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.object);
        PhysicsScene s(c.scene);
        ASSERT_TRUE(s.loaded);
        GameObject* o = s.find(c.object);
        Probe* mine = o->getComponent<Probe>() ? o->getComponent<Probe>() : o->addComponent<Probe>();
        GameObject* floor = s.find(c.other);
        Probe* theirs =
            floor->getComponent<Probe>() ? floor->getComponent<Probe>() : floor->addComponent<Probe>();
        s.frames(150); // landed and at rest
        const size_t before = mine->with(Seen::ContactBegin, c.other).size();
        ASSERT_EQ(before, 1u);
        ASSERT_EQ(theirs->with(Seen::ContactBegin, c.object).size(), 1u);
        // Flipped every frame, then scaled up a little: resting on the floor all along.
        for (Vec3 scale :
             {Vec3(-1, 1, 1), Vec3(1, 1, 1), Vec3(-1, 1, 1), Vec3(1, 1, 1), Vec3(1.1f, 1.1f, 1)}) {
            o->setLocalScale(scale);
            s.frames(1);
        }
        s.frames(30);
        EXPECT_EQ(mine->with(Seen::ContactBegin, c.other).size(), before);
        EXPECT_EQ(theirs->with(Seen::ContactBegin, c.object).size(), before);

        // Lifted off and dropped again: that is a new contact.
        o->setLocalScale(c.restScale);
        o->setPosition(o->position() + Vec3(0, 2, 0));
        s.frames(90);
        EXPECT_EQ(mine->with(Seen::ContactBegin, c.other).size(), before + 1);
        EXPECT_EQ(theirs->with(Seen::ContactBegin, c.object).size(), before + 1);
    }
}

TEST(ContactEvents, ATriggerOnAChildSitsOnTheParentsBodyAndBothObjectsHearIt) {
    PhysicsScene s("contacts");
    ASSERT_TRUE(s.loaded);
    s.frames(120); // the outsider lies still (asleep) where the gun's shot will appear
    GameObject* shot = s.find("Gun/Shot");
    shot->setActive(true);
    EXPECT_EQ(shot->getComponent<Collider2D>()->attachedRigidbody(), s.body("Gun"));
    s.frames(1);
    EXPECT_EQ(s.probe("Gun/Shot")->with(Seen::OverlapBegin, "Outsider").size(), 1u);
    EXPECT_EQ(s.probe("Gun")->with(Seen::OverlapBegin, "Outsider").size(), 1u);
    EXPECT_EQ(s.probe("Outsider")->with(Seen::OverlapBegin, "Shot").size(), 1u);
    EXPECT_EQ(s.find("Gun")->position(), Vec3(-12, 1, 0));

    // Hidden again: no more stays; shown again: a new overlap.
    shot->setActive(false);
    size_t stays = s.probe("Gun/Shot")->of(Seen::OverlapStay).size();
    s.frames(3);
    EXPECT_EQ(s.probe("Gun/Shot")->of(Seen::OverlapStay).size(), stays);
    shot->setActive(true);
    s.frames(1);
    EXPECT_EQ(s.probe("Gun/Shot")->with(Seen::OverlapBegin, "Outsider").size(), 2u);
}

TEST(EventDelivery, AnObjectDestroyedByAHandlerHearsNothingMoreInThatDelivery) {
    PhysicsScene s("delivery");
    ASSERT_TRUE(s.loaded);
    s.frames(1);
    // Ground-Victim and Victim-Rider began in the same step; the ground is older, so it hears first
    // and destroys the victim: the victim's own side and the victim-rider contact are dropped.
    EXPECT_TRUE(s.probe("Ground")->with(Seen::ContactBegin, "Victim").size() == 1);
    EXPECT_EQ(s.find("Victim"), nullptr); // gone at the end of the frame
    EXPECT_TRUE(s.probe("Rider")->seen.empty());
    // The rider then falls onto the ground and is heard normally.
    s.frames(60);
    EXPECT_EQ(s.probe("Rider")->with(Seen::ContactBegin, "Ground").size(), 1u);
    for (const char* name : {"Ground", "Rider", "Breaker", "Pit"})
        for (const Seen& e : s.probe(name)->seen) {
            EXPECT_FALSE(e.sawPending) << name << " heard from " << e.other;
            EXPECT_FALSE(e.sawDisabled) << name << " heard from " << e.other;
        }
}

TEST(EventDelivery, ATriggerThatDestroysWhatEntersLeavesNoBeginOrStayForIt) {
    PhysicsScene s("delivery");
    ASSERT_TRUE(s.loaded);
    s.frames(90);
    EXPECT_EQ(s.probe("Pit")->with(Seen::OverlapBegin, "Faller").size(), 1u);
    EXPECT_TRUE(s.probe("Pit")->with(Seen::OverlapStay, "Faller").empty());
    EXPECT_EQ(s.find("Faller"), nullptr);
}

TEST(EventDelivery, AColliderDisabledByAHandlerGetsNoFurtherEventsAndFallsThrough) {
    PhysicsScene s("delivery");
    ASSERT_TRUE(s.loaded);
    s.frames(30);
    // The ground (older) heard the breaker; the breaker's first component disabled its collider,
    // so its probe, after it, heard nothing.
    EXPECT_EQ(s.probe("Ground")->with(Seen::ContactBegin, "Breaker").size(), 1u);
    EXPECT_TRUE(s.probe("Breaker")->seen.empty());
    s.frames(60);
    EXPECT_LT(s.find("Breaker")->position().y, -3.0f);
}

TEST(EventDelivery, DisabledCollidersMakeNoContactsUntilEnabled) {
    PhysicsScene s("delivery");
    ASSERT_TRUE(s.loaded);
    s.frames(40);
    EXPECT_LT(s.find("Ghost")->position().y, 0.5f); // inside the ground by now
    EXPECT_TRUE(s.probe("Ghost")->seen.empty());
    EXPECT_TRUE(s.probe("Ground")->with(Seen::ContactBegin, "Ghost").empty());
    // Lift it, switch the collider on: it lands like any box.
    s.find("Ghost")->setPosition({-5, 3, 0});
    s.body("Ghost")->setVelocity({0, 0});
    s.get<Collider2D>("Ghost")->setEnabled(true);
    s.frames(90);
    EXPECT_EQ(s.probe("Ghost")->with(Seen::ContactBegin, "Ground").size(), 1u);
    EXPECT_NEAR(s.find("Ghost")->position().y, 1.0f, 0.03f);
}

TEST(EventDelivery, AHandlerThatMirrorsItsObjectOnContactHitsOnce) {
    PhysicsScene s("delivery");
    ASSERT_TRUE(s.loaded);
    s.frames(90);
    // It landed once and lies there, mirrored once; every flip was a rebuild, none a new contact.
    EXPECT_EQ(s.probe("Flipper")->with(Seen::ContactBegin, "Ground").size(), 1u);
    EXPECT_EQ(s.find("Flipper")->localScale().x, -1.0f);
    EXPECT_NEAR(s.find("Flipper")->position().y, 1.0f, 0.03f);
}

TEST(EventDelivery, AHandlerMayCloneATemplateThatThenLivesInTheWorld) {
    PhysicsScene s("delivery");
    ASSERT_TRUE(s.loaded);
    s.frames(30);
    auto* spawner = s.get<CloneOnContact>("Spawner");
    ASSERT_TRUE(spawner->made);
    GameObject* crate = spawner->made.get();
    EXPECT_EQ(crate->name(), "Crate(Clone)");
    ASSERT_NE(crate->getComponent<Rigidbody2D>()->existingBody(), nullptr);
    s.frames(90);
    // It fell from y = 4 onto the spawner and was heard landing there.
    EXPECT_FALSE(crate->getComponent<Probe>()->with(Seen::ContactBegin, "Spawner").empty());
    EXPECT_NEAR(crate->position().y, 1.75f, 0.05f);
}

} // namespace
