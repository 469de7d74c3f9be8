// Rigid bodies: moving to a position, forces, the fixed-step clock, activation, transforms set by
// code, collider shapes and scale, bullets.
#include "PhysicsTestSupport.h"

#include <cmath>
#include <limits>

#include "platform/engine/Log.h"

using namespace sbtest;

namespace {

constexpr float kH = 1.0f / 60.0f;

struct MoveCase {
    const char* body;
    Vec2 delta;
};

TEST(MovePosition, ReachesTheTargetAtTheNextStepAndKeepsTheDragSpeed) {
    const MoveCase cases[] = {
        {"Free", {0.3f, 0.2f}},   // gravity pulls
        {"Damped", {-0.5f, 0}},   // damping slows
        {"Floaty", {0, -0.25f}},  // explicit mass, no gravity
        {"Slider", {0.4f, 0.4f}}, // kinematic
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.body);
        PhysicsScene s("bodies");
        ASSERT_TRUE(s.loaded);
        s.frames(3);
        Rigidbody2D* rb = s.body(c.body);
        Vec2 target = rb->position() + c.delta;
        rb->movePosition(target);
        s.frames(1);
        EXPECT_NEAR(rb->position().x, target.x, 1e-4);
        EXPECT_NEAR(rb->position().y, target.y, 1e-4);
        EXPECT_NEAR(s.find(c.body)->position().x, target.x, 1e-4);
        // It got there by moving, not by a jump: it carries the drag speed on.
        Vec2 v = rb->velocity();
        EXPECT_NEAR(v.x, c.delta.x / kH, 0.01f);
        EXPECT_NEAR(v.y, c.delta.y / kH, 0.01f);
        Vec2 before = rb->position();
        s.frames(1);
        EXPECT_GT((rb->position() - before).length(), 0.8f * c.delta.length());
    }
}

TEST(MovePosition, AFastDragLetGoFliesOnWellOverEightUnitsPerSecond) {
    PhysicsScene s("bodies");
    ASSERT_TRUE(s.loaded);
    Rigidbody2D* rb = s.body("Free");
    Vec2 p = rb->position();
    for (int i = 0; i < 10; ++i) {
        p += Vec2{0.25f, 0.05f}; // 15 units/s sideways, as a flick of the finger
        rb->movePosition(p);
        s.frames(1);
    }
    EXPECT_NEAR(rb->position().x, p.x, 1e-3);
    // Released: nothing more is asked of the body.
    s.frames(1);
    EXPECT_GT(rb->velocity().length(), 12.0f);
    const float x = rb->position().x;
    s.frames(6);
    EXPECT_GT(rb->position().x - x, 6 * kH * 12.0f);
}

TEST(MovePosition, WaitsForTheNextStepWhenAFrameRunsNone) {
    PhysicsScene s("bodies");
    ASSERT_TRUE(s.loaded);
    Rigidbody2D* rb = s.body("Floaty");
    Vec2 start = rb->position();
    rb->movePosition(start + Vec2{1, 0});
    s.frames(1, kH / 2); // half a step: no step this frame
    EXPECT_EQ(rb->position(), start);
    s.frames(1, kH / 2);
    EXPECT_NEAR(rb->position().x, start.x + 1, 1e-4);
}

TEST(MovePosition, AStaticBodyIsSetInPlace) {
    PhysicsScene s("bodies");
    ASSERT_TRUE(s.loaded);
    Rigidbody2D* rb = s.body("Post");
    rb->movePosition({25, 3});
    s.frames(1);
    EXPECT_EQ(rb->position(), Vec2(25, 3));
}

struct ForceCase {
    const char* body;
    Vec2 force;
    float mass;
};

TEST(AddForce, ActsOnceOverTheNextStepOnly) {
    const ForceCase cases[] = {
        {"Floaty", {600, 0}, 2}, // mass from the field
        {"Dense", {0, 300}, 3},  // mass from density 3 over one square unit
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.body);
        PhysicsScene s("bodies");
        ASSERT_TRUE(s.loaded);
        Rigidbody2D* rb = s.body(c.body);
        EXPECT_NEAR(rb->getMass(), c.mass, 1e-4);
        rb->addForce(c.force);
        s.frames(1, kH / 3); // no step yet: the force waits for one
        EXPECT_EQ(rb->velocity(), Vec2(0, 0));
        s.frames(2, kH / 3);
        Vec2 dv = c.force * (kH / c.mass);
        EXPECT_NEAR(rb->velocity().x, dv.x, 1e-3);
        EXPECT_NEAR(rb->velocity().y, dv.y, 1e-3);
        s.frames(10);
        EXPECT_NEAR(rb->velocity().x, dv.x, 1e-3);
        EXPECT_NEAR(rb->velocity().y, dv.y, 1e-3);
    }
}

// Values set on a live body act at once, as Box2D's setters do; each case changes one and watches
// what a player would see. A copy of the object made afterwards carries the value.
struct SetterCase {
    const char* what;
    const char* body;
    void (*start)(Rigidbody2D&); // motion to begin with (not a field, so a copy gets it again)
    void (*set)(Rigidbody2D&);
    void (*check)(PhysicsScene&, Rigidbody2D&);
    bool copyCarriesIt;
};

TEST(LiveBody, SettersActAtOnceAndClonesCarryTheValues) {
    auto still = [](Rigidbody2D&) {};
    auto push = [](Rigidbody2D& rb) { rb.setVelocity({10, 0}); };
    auto spin = [](Rigidbody2D& rb) { rb.setAngularVelocity(90); };
    const SetterCase cases[] = {
        {"gravity scale 0 floats", "Free", still, [](Rigidbody2D& rb) { rb.setGravityScale(0); },
         [](PhysicsScene&, Rigidbody2D& rb) { EXPECT_EQ(rb.velocity(), Vec2(0, 0)); }, true},
        {"kinematic no longer falls", "Free", still,
         [](Rigidbody2D& rb) { rb.setBodyType(BodyType::Kinematic); },
         [](PhysicsScene&, Rigidbody2D& rb) { EXPECT_EQ(rb.velocity(), Vec2(0, 0)); }, true},
        {"linear damping slows", "Floaty", push, [](Rigidbody2D& rb) { rb.setLinearDamping(2); },
         [](PhysicsScene&, Rigidbody2D& rb) {
             // Box2D divides by (1 + h·damping) every step: 30 steps.
             EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 + kH * 2, -30.0f), 1e-3);
         },
         true},
        {"angular damping slows the turn", "Floaty", spin, [](Rigidbody2D& rb) { rb.setAngularDamping(4); },
         [](PhysicsScene&, Rigidbody2D& rb) {
             EXPECT_NEAR(rb.angularVelocity(), 90 * std::pow(1 + kH * 4, -30.0f), 1e-2);
         },
         true},
        {"fixed rotation stops the turn", "Floaty", spin, [](Rigidbody2D& rb) { rb.setFixedRotation(true); },
         [](PhysicsScene&, Rigidbody2D& rb) {
             EXPECT_EQ(rb.angularVelocity(), 0);
             EXPECT_EQ(rb.rotation(), 0);
         },
         false},
        {"a set mass takes a push", "Dense", still, [](Rigidbody2D& rb) { rb.setMass(6); },
         [](PhysicsScene& s, Rigidbody2D& rb) {
             EXPECT_NEAR(rb.getMass(), 6, 1e-5);
             rb.addForce({0, 360});
             s.frames(1);
             EXPECT_NEAR(rb.velocity().y, 360 / 6.0f * kH, 1e-4);
         },
         true},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s("bodies");
        ASSERT_TRUE(s.loaded);
        Rigidbody2D* rb = s.body(c.body);
        c.start(*rb);
        c.set(*rb);
        s.frames(30);
        c.check(s, *rb);
        if (!c.copyCarriesIt) continue;
        GameObject* copy = s.scene().instantiate(*s.find(c.body), {0, 50, 0});
        Rigidbody2D* twin = copy->getComponent<Rigidbody2D>();
        c.start(*twin);
        s.frames(30);
        c.check(s, *twin);
    }
}

TEST(LiveBody, ATriggerAddsNoMassToItsBody) {
    PhysicsScene s("bodies");
    ASSERT_TRUE(s.loaded);
    s.frames(1);
    Rigidbody2D* gun = s.body("Gun");
    Rigidbody2D* rifle = s.body("Rifle");
    EXPECT_NEAR(gun->getMass(), 0.24f, 1e-5); // 0.6 × 0.4 at density 1
    s.find("Gun/Flash")->setActive(true);
    s.find("Rifle/Flash")->setActive(true);
    EXPECT_NEAR(gun->getMass(), 0.24f, 1e-5);
    EXPECT_NEAR(rifle->getMass(), 2, 1e-5);
    gun->addForce({2.4f, 0});
    s.frames(1);
    EXPECT_NEAR(gun->velocity().x, 10 * kH, 1e-5);
    // Nor does it move the centre of mass: both turn about their own origin.
    for (Rigidbody2D* rb : {gun, rifle}) {
        Vec2 at = rb->position();
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(180);
        s.frames(30);
        EXPECT_NEAR((rb->position() - at).length(), 0, 1e-4) << rb->gameObject().name();
        EXPECT_GT(rb->rotation(), 80) << rb->gameObject().name(); // it did turn (a little damping)
    }
}

TEST(LiveBody, NonFiniteValuesAreRefusedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*call)(Rigidbody2D&, float);
    };
    const Case cases[] = {
        {"movePosition",
         [](Rigidbody2D& rb, float bad) {
             rb.movePosition({bad, 0});
         }},
        {"setVelocity",
         [](Rigidbody2D& rb, float bad) {
             rb.setVelocity({0, bad});
         }},
        {"addForce",
         [](Rigidbody2D& rb, float bad) {
             rb.addForce({bad, bad});
         }},
        {"setAngularVelocity", [](Rigidbody2D& rb, float bad) { rb.setAngularVelocity(bad); }},
        {"a transform set by code",
         [](Rigidbody2D& rb, float bad) {
             rb.gameObject().setPosition({bad, 0, 0});
         }},
    };
    for (const Case& c : cases)
        for (float bad : {nan, inf, -inf}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bad));
            PhysicsScene s("bodies");
            ASSERT_TRUE(s.loaded);
            s.frames(1);
            Rigidbody2D* rb = s.body("Floaty");
            Vec2 at = rb->position();
            LogCapture log(s.engine->log());
            c.call(*rb, bad);
            s.frames(2);
            EXPECT_TRUE(log.contains(std::string("Floaty Rigidbody2D: ") + c.what)) << log.text();
            EXPECT_EQ(rb->position(), at);
            EXPECT_EQ(rb->velocity(), Vec2(0, 0));
            // The world is sound: a good move afterwards works.
            rb->movePosition(at + Vec2{0.5f, 0});
            s.frames(1);
            EXPECT_NEAR(rb->position().x, at.x + 0.5f, 1e-4);
        }
}

struct ClockCase {
    float dt;
    int frames;
    uint64_t steps;
};

TEST(FixedStep, StepsOneSixtiethWithAnAccumulatorAndAtMostFivePerFrame) {
    const ClockCase cases[] = {
        {1.0f / 60, 10, 10},   {1.0f / 30, 5, 10}, {1.0f / 120, 10, 5},
        {1.0f / 144, 144, 60}, {0.5f, 1, 5}, // a stall pays for five steps, the rest is dropped
        {0.25f, 3, 15},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.dt);
        PhysicsScene s("bodies");
        ASSERT_TRUE(s.loaded);
        s.frames(c.frames, c.dt);
        EXPECT_EQ(s.world().stepCount(), c.steps);
        EXPECT_LT(s.world().pending(), PhysicsWorld::kStep);
    }
}

TEST(FixedStep, GravityComesFromTheSceneEveryStep) {
    PhysicsScene s("bodies");
    ASSERT_TRUE(s.loaded);
    s.frames(60);
    EXPECT_NEAR(s.body("Free")->velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(s.body("Floaty")->velocity().y, 0, 1e-6); // gravity scale 0
    s.scene().setGravity({2, 0});
    s.frames(60);
    EXPECT_NEAR(s.body("Free")->velocity().x, 2, 0.01f);
    EXPECT_NEAR(s.body("Free")->velocity().y, -9.81f, 0.01f);
}

TEST(Activation, AnInactiveObjectsBodyStandsStillAndIsNotTouched) {
    PhysicsScene s("stage");
    ASSERT_TRUE(s.loaded);
    GameObject* hanger = s.find("Hanger");
    hanger->setActive(false);
    s.frames(60);
    EXPECT_EQ(hanger->position().y, 4.0f);
    // Switched off, moved, switched on: the body starts from where the object now is.
    hanger->setPosition({26, 6, 0});
    hanger->setActive(true);
    EXPECT_EQ(s.body("Hanger")->position(), Vec2(26, 6));
    s.frames(120);
    EXPECT_NEAR(hanger->position().y, 1.0f, 0.03f);

    // A shelf switched off lets what lies on it fall; the body comes back with the object.
    s.frames(60);
    EXPECT_NEAR(s.find("Parcel")->position().y, 3.5f, 0.03f);
    s.find("Shelf")->setActive(false);
    s.frames(90);
    EXPECT_NEAR(s.find("Parcel")->position().y, 0.75f, 0.03f);
}

TEST(Activation, AnObjectInactiveInTheFileGetsItsBodyWhenActivated) {
    PhysicsScene s("bodies");
    ASSERT_TRUE(s.loaded);
    s.frames(30);
    GameObject* sleeper = s.find("Sleeper");
    EXPECT_EQ(sleeper->position().y, 0.0f);
    sleeper->setActive(true);
    s.frames(30);
    EXPECT_LT(sleeper->position().y, -1.0f);
}

TEST(Activation, ABodyAddedOrRemovedAtRunTimeTakesTheCollidersAlong) {
    PhysicsScene s("stage");
    ASSERT_TRUE(s.loaded);
    s.frames(60);
    GameObject* shelf = s.find("Shelf");
    // The shelf's collider leaves its own static body for the new one: shelf and parcel fall.
    Rigidbody2D* rb = shelf->addComponent<Rigidbody2D>();
    EXPECT_EQ(shelf->getComponent<Collider2D>()->attachedRigidbody(), rb);
    s.frames(120);
    EXPECT_NEAR(shelf->position().y, 0.75f, 0.03f);
    EXPECT_NEAR(s.find("Parcel")->position().y, 1.25f, 0.05f); // two resting contacts, each a little apart
    // Without its body the collider stands still again, wherever it is put.
    s.scene().destroy(rb);
    s.frames(1);
    EXPECT_EQ(shelf->getComponent<Collider2D>()->attachedRigidbody(), nullptr);
    shelf->setPosition({22, 3, 0});
    s.frames(60);
    EXPECT_EQ(shelf->position().y, 3.0f);
    EXPECT_EQ(overlapPointAll(s.scene(), {22, 3}).size(), 1u);
}

TEST(Transform, SettingTheTransformMovesTheBody) {
    PhysicsScene s("stage");
    ASSERT_TRUE(s.loaded);
    s.frames(60);
    GameObject* crate = s.find("Crate");
    crate->setPosition({30, 5, 0});
    crate->setEulerAngles({0, 0, 30});
    EXPECT_EQ(s.body("Crate")->position(), Vec2(30, 5));
    EXPECT_NEAR(s.body("Crate")->rotation(), 30, 1e-4);
    s.frames(120);
    EXPECT_NEAR(crate->position().x, 30, 0.75f);
    EXPECT_NEAR(crate->position().y, 1.0f, 0.05f); // fell and settled on a face
}

TEST(Transform, ScaleResizesTheCollider) {
    PhysicsScene s("stage");
    ASSERT_TRUE(s.loaded);
    s.frames(60);
    GameObject* crate = s.find("Crate");
    EXPECT_NEAR(crate->position().y, 1.0f, 0.03f);
    crate->setLocalScale({2, 2, 1});
    crate->setPosition({0, 2.5f, 0});
    s.frames(90);
    EXPECT_NEAR(crate->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(s.body("Crate")->getMass(), 4.0f, 1e-3); // four times the area at density 1
}

struct RestCase {
    const char* object;
    float restY; // centre height when resting on the floor (top at 0.5)
};

TEST(Shapes, EachColliderRestsOnItsOutline) {
    const RestCase cases[] = {
        {"Crate", 1.0f},    // 1×1 box
        {"Pill", 1.5f},     // vertical capsule, 2 tall
        {"Sausage", 0.75f}, // horizontal capsule, 0.5 tall
        {"Ell", 0.5f},      // concave outline whose origin is its bottom corner
        {"Plank", 1.5f},    // 2×0.5 box turned upright
        {"Cart", 1.25f},    // its only collider is a wheel on a child, 0.5 below the body's origin
    };
    PhysicsScene s("stage");
    ASSERT_TRUE(s.loaded);
    s.frames(180);
    for (const RestCase& c : cases)
        EXPECT_NEAR(s.find(c.object)->position().y, c.restY, 0.03f) << c.object;
}

TEST(Shapes, AChildColliderFollowsWhenItsObjectMovesOnTheBody) {
    PhysicsScene s("stage");
    ASSERT_TRUE(s.loaded);
    s.frames(120);
    EXPECT_NEAR(s.find("Cart")->position().y, 1.25f, 0.03f);
    s.find("Cart/Wheel")->setLocalPosition({1, 0.5f, 0}); // now above the body's origin
    s.frames(90);
    EXPECT_NEAR(s.find("Cart")->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(s.find("Cart/Wheel")->position().y, 0.75f, 0.03f);
}

TEST(Bullets, AFastSmallBallStopsAtAThinMovingPlank) {
    struct Case {
        ContinuousPolicy policy;
        bool plainBallStops; // BallB, not marked bullet
    };
    // Box2D's own time of impact stops only bullets at moving bodies; the sweep of fast bodies
    // stops any unhinged body that moves farther in a step than half its own size.
    const Case cases[] = {{ContinuousPolicy::FastBodies, true}, {ContinuousPolicy::Everything, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.policy));
        PhysicsScene s("bullets");
        ASSERT_TRUE(s.loaded);
        s.world().setContinuousPolicy(c.policy);
        // 110 units/s moves 1.8 units a step, far more than plank and ball are thick.
        s.body("BallA")->setVelocity({110, 0});
        s.body("BallB")->setVelocity({110, 0});
        s.frames(10);
        EXPECT_LT(s.find("BallA")->position().x, 4.6f);
        EXPECT_EQ(s.probe("BallA")->with(Seen::ContactBegin, "PlankA").size(), 1u);
        if (c.plainBallStops) {
            EXPECT_LT(s.find("BallB")->position().x, 4.6f);
            ASSERT_EQ(s.probe("BallB")->with(Seen::ContactBegin, "PlankB").size(), 1u);
            // The impact is reported at the speed the ball flew at, not the one it was slowed to.
            EXPECT_GT(s.probe("BallB")->with(Seen::ContactBegin, "PlankB")[0].contact.velocity.x, 100.0f);
        } else {
            EXPECT_GT(s.find("BallB")->position().x, 10.0f);
            EXPECT_TRUE(s.probe("BallB")->seen.empty());
        }
    }
}

TEST(Bullets, AFastBallIsStoppedBesideACompanionAndByAPlankComingAtIt) {
    // The sweep passes over bodies pressed against moving ones and looks only as far around a
    // path as anything moves in the step: neither may let these balls through.
    struct Case {
        const char* ball;
        const char* plank;
        const char* companion; // flies beside the ball, in contact range but not touching
        float plankSpeed;      // toward the ball, units/s
    };
    const Case cases[] = {{"BallC", "PlankC", "EscortC", 0}, {"BallD", "PlankD", nullptr, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball);
        PhysicsScene s("bullets");
        ASSERT_TRUE(s.loaded);
        s.frames(1); // the first step makes the contacts of neighbours
        s.body(c.ball)->setVelocity({110, 0});
        if (c.companion) s.body(c.companion)->setVelocity({110, 0});
        s.body(c.plank)->setVelocity({-c.plankSpeed, 0});
        s.frames(10);
        EXPECT_LT(s.find(c.ball)->position().x, s.find(c.plank)->position().x);
        EXPECT_EQ(s.probe(c.ball)->with(Seen::ContactBegin, c.plank).size(), 1u);
        if (c.companion) {
            EXPECT_LT(s.find(c.companion)->position().x, s.find(c.plank)->position().x);
        }
    }
}

} // namespace

namespace {

TEST(PhysicsContent, BadFieldValuesAreReportedWithTheObject) {
    EngineOptions o;
    o.assetsDir = kAssets;
    o.settingsPath = ":memory:";
    Engine engine(o);
    registerTestComponents(engine.registry());
    std::vector<AssetProblem> problems;
    EXPECT_FALSE(checkSceneFile(
        engine, std::string(STICKBOX_TEST_DATA) + "/physics/bad/physics_problems.json", problems));
    std::string all;
    for (auto& p : problems)
        all += p.str() + "\n";
    for (const char* expected :
         {"Loose HingeJoint2D: needs a Rigidbody2D on the same object",
          "Backwards HingeJoint2D: lowerAngle (40.000000) is above upperAngle (-40.000000)",
          "Line PolygonCollider2D: points: expected an array of at least 3 points",
          "Words PolygonCollider2D: points: expected an array of at least 3 points",
          "/objects/4/components/0/direction: expected one of vertical, horizontal"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;
}

} // namespace
