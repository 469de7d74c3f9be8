// A crowd thrown by a blast: while more than PhysicsWorld::kCrowdBodies bodies fly and nothing is
// held, Box2D's step runs fewer position iterations; the figure caught in the blast keeps its joints
// closed, the heap does not sink into itself, and a finger on the figure brings every iteration back.
#include <box2d/box2d.h>

#include <algorithm>

#include "PlayFixture.h"
#include "attacks/buttonGlobalGO.h"
#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

TEST(Crowds, AC4Among800ItemsUsesFewerIterationsAndTheFigureStaysWhole) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* item = p.game.engine().prefabs().get("kasikara", problems);
    sb::GameObject* c4t = p.game.engine().prefabs().get("c4", problems);
    ASSERT_TRUE(item && c4t);
    // Small charges at 0.6 of their size in rows from the floor, wall to wall, as the blast bench
    // stacks them, and a C4 among them beside the figure.
    for (int i = 0; i < 800; ++i) {
        sb::GameObject* o = p.game.scene().instantiate(
            *item, {-8.1f + 0.3f * float(i % 55), -2.9f + 0.3f * float(i / 55), 0});
        o->setLocalScale({0.6f, 0.6f, 1});
        o->setActive(true);
    }
    p.game.seconds(6);
    sb::PhysicsWorld& world = *sb::PhysicsWorld::of(p.game.scene());
    EXPECT_EQ(world.positionIterations(), sb::PhysicsWorld::kPositionIterations) << "a heap at rest";
    const sb::Vec2 figureAt = p.figure()->child(0)->position().xy();
    sb::GameObject* c4 = p.game.scene().instantiate(*c4t, {figureAt.x + 1.5f, -2.8f, 0});
    c4->setActive(true);
    p.display()->c4.item = c4;
    p.display()->c4.button->setActive(true);
    p.display()->c4.button->getComponent<buttonGlobalGO>()->OnClickC4();
    p.game.seconds(0.63f);

    int crowdSteps = 0;
    float worstGap = 0, worstOverlap = 0;
    for (int f = 0; f < 60; ++f) {
        p.game.frames(1);
        crowdSteps += world.positionIterations() == sb::PhysicsWorld::kCrowdPositionIterations;
        for (b2Joint* j = world.world().GetJointList(); j; j = j->GetNext())
            if (j->GetType() == e_revoluteJoint)
                worstGap = std::max(worstGap, (j->GetAnchorA() - j->GetAnchorB()).Length());
        double overlap = 0;
        int points = 0;
        for (b2Contact* c = world.world().GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            for (int i = 0; i < c->GetManifold()->pointCount; ++i, ++points)
                overlap += std::max(0.0f, -wm.separations[i]);
        }
        worstOverlap = std::max(worstOverlap, float(overlap / std::max(points, 1)));
    }
    EXPECT_GE(crowdSteps, 20) << "the thrown heap is a crowd for a third of a second at least";
    // Measured with eight iterations and with four: the figure's joints at most 0.003 / 0.008 units
    // apart, the heap's touching points 0.020 / 0.021 units deep on average at the worst step (a
    // pixel is 0.025 units at 720p).
    EXPECT_LT(worstGap, 0.025f);
    EXPECT_LT(worstOverlap, 0.03f);

    // A finger on the figure while the heap still flies: every iteration for its joints.
    sb::ObjectRef c4b = p.game.scene().instantiate(*c4t, {figureAt.x - 1.5f, -2.8f, 0});
    c4b->setActive(true);
    p.display()->c4.item = c4b.get();
    p.display()->c4.button->setActive(true);
    p.display()->c4.button->getComponent<buttonGlobalGO>()->OnClickC4();
    p.game.seconds(0.63f);
    p.game.frames(2);
    ASSERT_EQ(world.positionIterations(), sb::PhysicsWorld::kCrowdPositionIterations);
    p.game.pointerDownWorld(p.figure()->child(0)->position().xy());
    p.game.frames(2);
    EXPECT_EQ(world.positionIterations(), sb::PhysicsWorld::kPositionIterations);
}

} // namespace
