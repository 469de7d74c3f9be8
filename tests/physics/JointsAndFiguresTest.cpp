// Hinge joints, the group per figure, and clones of a jointed figure.
#include "PhysicsTestSupport.h"

#include <cmath>

using namespace sbtest;

namespace {

struct LimitCase {
    const char* arm;
    float lower, upper;
    float restAngle; // where it hangs once it has swung down
    float pivotX;
};

TEST(HingeJoint, LimitsHoldWhileTheArmSwingsDown) {
    const LimitCase cases[] = {
        {"Arm_-30_30", -30, 30, -30, 0},
        {"Arm_-10_60", -10, 60, -10, 10},
        {"Arm_-100_5", -100, 5, -90, 20}, // hangs straight down inside its range
        {"Arm_world", -45, 0, -45, 40},   // no connected body: pinned to the world
    };
    PhysicsScene s("hinges");
    ASSERT_TRUE(s.loaded);
    for (int f = 0; f < 240; ++f) {
        s.frames(1);
        for (const LimitCase& c : cases) {
            float a = s.get<HingeJoint2D>(c.arm)->jointAngle();
            ASSERT_GE(a, c.lower - 2.0f) << c.arm << " at frame " << f;
            ASSERT_LE(a, c.upper + 2.0f) << c.arm << " at frame " << f;
        }
    }
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.arm);
        auto* j = s.get<HingeJoint2D>(c.arm);
        EXPECT_TRUE(j->connected());
        EXPECT_NEAR(j->jointAngle(), c.restAngle, 2.0f);
        // The joint angle is the arm's own rotation against the pivot's (which never turns).
        EXPECT_NEAR(s.body(c.arm)->rotation(), j->jointAngle(), 1e-3);
        // The pivot end stays on the pivot.
        Vec2 pivotEnd = s.find(c.arm)->transformPoint({-1, 0});
        EXPECT_NEAR(pivotEnd.x, c.pivotX, 0.02f);
        EXPECT_NEAR(pivotEnd.y, 0, 0.02f);
    }
    // Without limits the arm swings through the bottom; with friction it barely moves at all.
    float freeLowest = 0;
    PhysicsScene t("hinges");
    for (int f = 0; f < 120; ++f) {
        t.frames(1);
        freeLowest = std::min(freeLowest, t.get<HingeJoint2D>("Arm_free")->jointAngle());
    }
    EXPECT_LT(freeLowest, -150.0f);
    EXPECT_GT(t.get<HingeJoint2D>("Arm_stiff")->jointAngle(), -45.0f);
}

TEST(HingeJoint, DestroyingTheJointAloneLetsThePartFall) {
    PhysicsScene s("hinges");
    ASSERT_TRUE(s.loaded);
    s.frames(30);
    s.scene().destroy(s.get<HingeJoint2D>("Arm_-30_30"));
    s.frames(60);
    EXPECT_EQ(s.get<HingeJoint2D>("Arm_-30_30"), nullptr);
    EXPECT_LT(s.find("Arm_-30_30")->position().y, -3.0f);
    EXPECT_GT(s.find("Arm_-10_60")->position().y, -1.5f); // the others still hang
}

TEST(HingeJoint, APartWhoseConnectedBodyIsDestroyedFallsFreeInsteadOfStickingInTheAir) {
    PhysicsScene s("hinges");
    ASSERT_TRUE(s.loaded);
    s.frames(30);
    s.scene().destroy(s.find("Pivot_-10_60"));
    s.frames(60);
    EXPECT_FALSE(s.get<HingeJoint2D>("Arm_-10_60")->connected());
    EXPECT_LT(s.find("Arm_-10_60")->position().y, -3.0f);
}

TEST(FigureGroups, PartsOfOneFigureNeverCollideButTwoFiguresDo) {
    PhysicsScene s("figures");
    ASSERT_TRUE(s.loaded);
    s.frames(60);
    // A1 and A2 overlap by half their width and are left alone by each other.
    EXPECT_TRUE(s.probe("FigureA/A1")->with(Seen::ContactBegin, "A2").empty());
    EXPECT_TRUE(s.probe("FigureA/A2")->with(Seen::ContactBegin, "A1").empty());
    // B1 overlaps A1 and A2 from above: figures collide and push apart.
    EXPECT_EQ(s.probe("FigureB/B1")->with(Seen::ContactBegin, "A1").size(), 1u);
    EXPECT_EQ(s.probe("FigureA/A1")->with(Seen::ContactBegin, "B1").size(), 1u);
    EXPECT_GT(s.find("FigureB/B1")->position().y - s.find("FigureA/A1")->position().y, 0.95f);
    // Both A parts went down together, still overlapping each other.
    EXPECT_NEAR(s.find("FigureA/A2")->position().x - s.find("FigureA/A1")->position().x, 0.5f, 0.1f);
}

/// The parts of a doll clone: torso, head, leg.
std::vector<GameObject*> partsOf(GameObject* doll) {
    return {doll->child(0), doll->child(1), doll->child(2)};
}

TEST(Clones, EachCloneGetsItsOwnBodiesJointsAndGroup) {
    PhysicsScene s("clones");
    ASSERT_TRUE(s.loaded);
    GameObject* tmpl = s.prefab("Doll");
    ASSERT_NE(tmpl, nullptr);
    GameObject* a = s.scene().instantiate(*tmpl, {0, 3, 0});
    GameObject* b = s.scene().instantiate(*tmpl, {6, 3, 0});
    // Templates never have bodies; each clone's parts have their own.
    for (GameObject* p : partsOf(tmpl))
        EXPECT_EQ(p->getComponent<Rigidbody2D>()->existingBody(), nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* ra = partsOf(a)[size_t(i)]->getComponent<Rigidbody2D>();
        auto* rb = partsOf(b)[size_t(i)]->getComponent<Rigidbody2D>();
        ASSERT_NE(ra->existingBody(), nullptr);
        EXPECT_NE(ra->existingBody(), rb->existingBody());
    }
    // Each clone's joints hold its own parts: the torso's joint names the leg after it.
    for (GameObject* d : {a, b}) {
        EXPECT_TRUE(d->child(0)->getComponent<HingeJoint2D>()->connected());
        EXPECT_TRUE(d->child(1)->getComponent<HingeJoint2D>()->connected());
        EXPECT_EQ(d->child(0)->getComponent<HingeJoint2D>()->connectedBody.get(),
                  d->child(2)->getComponent<Rigidbody2D>());
    }
    s.frames(180);
    for (GameObject* d : {a, b}) {
        Vec2 torso = d->child(0)->position().xy();
        for (GameObject* p : partsOf(d))
            EXPECT_LT((p->position().xy() - torso).length(), 1.3f) << p->path();
        // Parts of one doll never touched each other.
        for (GameObject* p : partsOf(d))
            for (const Seen& e : p->getComponent<Probe>()->of(Seen::ContactBegin))
                EXPECT_TRUE(e.other == "Floor") << p->path() << " touched " << e.other;
    }
    EXPECT_NEAR(b->child(0)->position().x, 6, 1.0f);

    // Moving one clone's root moves its bodies, not the other clone's.
    Vec2 bTorso = b->child(0)->position().xy();
    a->setPosition({-10, 4, 0});
    EXPECT_NEAR(a->child(0)->getComponent<Rigidbody2D>()->position().x, a->child(0)->position().x, 1e-4);
    EXPECT_LT(a->child(0)->position().x, -8);
    EXPECT_EQ(b->child(0)->position().xy(), bTorso);

    // Destroying one clone leaves the other whole.
    s.scene().destroy(a);
    s.frames(60);
    EXPECT_TRUE(b->child(0)->getComponent<HingeJoint2D>()->connected());
    EXPECT_LT((b->child(2)->position().xy() - b->child(0)->position().xy()).length(), 1.3f);
}

TEST(Clones, TwoClonesOfOneFigureCollideWithEachOther) {
    PhysicsScene s("clones");
    ASSERT_TRUE(s.loaded);
    GameObject* tmpl = s.prefab("Doll");
    // Two dolls in the very same place: each is its own group, so they push each other apart
    // (one group for both would let them fall as one, overlapping).
    GameObject* a = s.scene().instantiate(*tmpl, {0, 3, 0});
    GameObject* b = s.scene().instantiate(*tmpl, {0, 3, 0});
    s.frames(60);
    bool met = false;
    for (GameObject* p : partsOf(b))
        for (const Seen& e : p->getComponent<Probe>()->of(Seen::ContactBegin))
            met = met || e.other != "Floor";
    EXPECT_TRUE(met);
    EXPECT_GT((a->child(0)->position().xy() - b->child(0)->position().xy()).length(), 0.3f);
}

} // namespace
