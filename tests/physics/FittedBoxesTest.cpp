// Fitted boxes: a heap thrown apart holds far fewer of Box2D's pairs than with Box2D's own boxes
// and flies the same; every box holds its shape at every step; a body at rest keeps its box.
#include "PhysicsTestSupport.h"

#include <box2d/box2d.h>

#include <cmath>

using namespace sbtest;

namespace {

const b2AABB& heldBox(b2World& w, const b2Fixture* f, int child) {
    const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(child));
    return w.GetContactManager().m_broadPhase.GetFatAABB(proxy->proxyId);
}

bool holds(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

/// A heap of 600 small balls and boxes resting in the pit, then thrown apart at 12 units/s from a
/// point under its middle, as a blast throws the items around it.
struct Heap {
    PhysicsScene s{"pit"};
    std::vector<Rigidbody2D*> bodies;

    explicit Heap(bool fitted) {
        if (!s.loaded) return;
        s.world().setFittedBoxes(fitted);
        std::vector<std::unique_ptr<GameObject>> owned;
        std::vector<GameObject*> roots;
        for (int i = 0; i < 600; ++i) {
            auto o = ObjectFactory::create(s.engine->context(), "item" + std::to_string(i));
            o->setLocalPosition({-6 + 0.31f * float(i % 40), 0.2f + 0.31f * float(i / 40), 0});
            bodies.push_back(o->addComponent<Rigidbody2D>());
            if (i % 3)
                o->addComponent<CircleCollider2D>()->radius = 0.14f;
            else
                o->addComponent<BoxCollider2D>()->size = {0.28f, 0.28f};
            roots.push_back(o.get());
            owned.push_back(std::move(o));
        }
        s.scene().adopt(std::move(owned), roots);
        s.frames(60 * 3);
        const Vec2 centre{0, -0.5f};
        for (Rigidbody2D* rb : bodies) {
            const Vec2 d = rb->position() - centre;
            rb->setVelocity(d * (12.0f / d.length()));
        }
    }
    /// Pairs Box2D holds, and whether every fixture's box holds its shape.
    int pairs() const { return s.world().world().GetContactCount(); }
    bool everyBoxHoldsItsShape() const {
        b2World& w = s.world().world();
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
                    b2AABB shape;
                    f->GetShape()->ComputeAABB(&shape, b->GetTransform(), c);
                    if (!holds(heldBox(w, f, c), shape)) return false;
                }
        return true;
    }
    float meanHeight() const {
        float sum = 0;
        for (Rigidbody2D* rb : bodies)
            sum += rb->position().y;
        return sum / float(bodies.size());
    }
    float meanSpread() const {
        float sum = 0;
        for (Rigidbody2D* rb : bodies)
            sum += std::fabs(rb->position().x);
        return sum / float(bodies.size());
    }
};

TEST(FittedBoxes, AThrownHeapHoldsFewerPairsFliesTheSameAndEveryBoxHoldsItsShape) {
    Heap fitted(true), own(false);
    ASSERT_TRUE(fitted.s.loaded);
    long fittedPairs = 0, ownPairs = 0;
    for (int step = 0; step < 40; ++step) {
        fitted.s.frames(1);
        own.s.frames(1);
        fittedPairs += fitted.pairs();
        ownPairs += own.pairs();
        ASSERT_TRUE(fitted.everyBoxHoldsItsShape()) << "step " << step;
    }
    // Box2D's boxes stretched four steps ahead of a thrown body find several times the pairs.
    EXPECT_LT(double(fittedPairs), 0.6 * double(ownPairs)) << fittedPairs << " against " << ownPairs;
    // The throw is the same: the heap rose and spread as far (to within a few percent; the two
    // differ only in the order Box2D solves its contacts).
    EXPECT_NEAR(fitted.meanHeight(), own.meanHeight(), 0.05f * std::fabs(own.meanHeight()) + 0.05f);
    EXPECT_NEAR(fitted.meanSpread(), own.meanSpread(), 0.05f * own.meanSpread());
    EXPECT_GT(own.meanHeight(), 2.0f) << "the heap no longer flies";
}

TEST(FittedBoxes, AMovingBodyIsFollowedAndOneComeToRestKeepsItsBox) {
    PhysicsScene s("pit");
    ASSERT_TRUE(s.loaded);
    s.world().setSettleRule(false);
    auto o = ObjectFactory::create(s.engine->context(), "box");
    o->setLocalPosition({0, 0.25f, 0});
    Rigidbody2D* rb = o->addComponent<Rigidbody2D>();
    o->addComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    GameObject* box = o.get();
    std::vector<std::unique_ptr<GameObject>> owned;
    owned.push_back(std::move(o));
    s.scene().adopt(std::move(owned), {box});
    s.frames(30);
    b2Body* b = rb->existingBody();
    b->SetSleepingAllowed(false);
    b2World& w = s.world().world();
    // Slid along the floor: its box goes with it, never far ahead.
    rb->setVelocity({6, 0});
    for (int f = 0; f < 20; ++f) {
        s.frames(1);
        b2AABB shape;
        b->GetFixtureList()->GetShape()->ComputeAABB(&shape, b->GetTransform(), 0);
        const b2AABB held = heldBox(w, b->GetFixtureList(), 0);
        ASSERT_TRUE(holds(held, shape)) << "step " << f;
        EXPECT_LT(held.upperBound.x - shape.upperBound.x, 6.0f / 60 + 0.1f + PhysicsWorld::kFitSlack + 0.01f)
            << "step " << f;
    }
    // Pushed by what the fitting does not foresee (a force handed to Box2D directly, so Box2D
    // stretches the box four steps ahead), then stopped: it is fitted once and then keeps its box
    // instead of being fitted anew at every step, which would look for new pairs every step and
    // wake what sleeps around it.
    rb->setVelocity({0, 0});
    s.frames(30);
    b->ApplyForceToCenter(b2Vec2(b->GetMass() * 12 * 60, 0), true);
    s.frames(1);
    {
        b2AABB shape;
        b->GetFixtureList()->GetShape()->ComputeAABB(&shape, b->GetTransform(), 0);
        ASSERT_GT(heldBox(w, b->GetFixtureList(), 0).upperBound.x - shape.upperBound.x, 0.5f)
            << "Box2D no longer stretches the box of an unforeseen push";
    }
    rb->setVelocity({0, 0});
    s.frames(1);
    const b2AABB rest = heldBox(w, b->GetFixtureList(), 0);
    {
        b2AABB shape;
        b->GetFixtureList()->GetShape()->ComputeAABB(&shape, b->GetTransform(), 0);
        EXPECT_LT(rest.upperBound.x - shape.upperBound.x, 0.1f + PhysicsWorld::kFitSlack + 0.01f);
    }
    for (int f = 0; f < 60; ++f) {
        s.frames(1);
        const b2AABB now = heldBox(w, b->GetFixtureList(), 0);
        ASSERT_TRUE(now.lowerBound == rest.lowerBound && now.upperBound == rest.upperBound)
            << "a box at rest was fitted anew at step " << f;
    }
}

} // namespace
