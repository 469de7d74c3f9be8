// Fitted boxes: see PhysicsWorld::fittedBoxes.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

namespace {

bool contains(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

/// Where the body will be after the step if nothing touches it: Box2D's own integration (gravity,
/// the force given for this step, damping), a step ahead.
b2Transform foreseen(const b2Body* b, b2Vec2 force, b2Vec2 gravity, float h) {
    b2Vec2 v = b->GetLinearVelocity();
    if (b->GetType() == b2_dynamicBody) {
        b2Vec2 accel = b->GetGravityScale() * gravity;
        if (b->GetMass() > 0) accel += (1.0f / b->GetMass()) * force;
        v = (1.0f / (1.0f + h * b->GetLinearDamping())) * (v + h * accel);
    }
    b2Transform next;
    next.q.Set(b->GetAngle() + h * b->GetAngularVelocity());
    next.p = b->GetWorldCenter() + h * v - b2Mul(next.q, b->GetLocalCenter());
    return next;
}

} // namespace

void PhysicsWorld::fitBoxes() {
    const float h = kStep;
    const b2Vec2 g = world_->GetGravity();
    // The world's own broad phase, reached through its public contact manager (the world is not
    // const; only the accessor is).
    b2BroadPhase& broad = const_cast<b2ContactManager&>(world_->GetContactManager()).m_broadPhase;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
        const auto* rb = reinterpret_cast<const Rigidbody2D*>(b->GetUserData().pointer);
        b2Vec2 force(0, 0);
        if (rb && rb->forceStep_ == steps_ + 1) force = {rb->pendingForce_.x, rb->pendingForce_.y};
        const b2Transform next = foreseen(b, force, g, h);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                // A fixture's boxes are the first members of its broad-phase proxies (a plain struct),
                // which carry the proxy's id.
                const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(child));
                // The shape now and where it is foreseen after the step.
                b2AABB path, then;
                f->GetShape()->ComputeAABB(&path, b->GetTransform(), child);
                f->GetShape()->ComputeAABB(&then, next, child);
                path.Combine(then);
                const b2AABB& held = broad.GetFatAABB(proxy->proxyId);
                if (!contains(held, path)) {
                    // It would leave its box in this step: a new one around the path and Box2D's margin.
                    broad.MoveProxy(proxy->proxyId, path, b2Vec2(0, 0));
                    continue;
                }
                b2AABB loose = path;
                const b2Vec2 keep(b2_aabbExtension + kFitSlack, b2_aabbExtension + kFitSlack);
                loose.lowerBound -= keep;
                loose.upperBound += keep;
                if (contains(loose, held)) continue;
                // Too large for the path (stretched ahead of a speed it has lost). Box2D keeps a box
                // that holds the shape and is not much larger than its own margin allows: handed a box
                // beside the held one first, it lets that go, and then fits the path.
                b2AABB beside;
                beside.lowerBound = held.upperBound + b2Vec2(1, 1);
                beside.upperBound = beside.lowerBound;
                broad.MoveProxy(proxy->proxyId, beside, b2Vec2(0, 0));
                broad.MoveProxy(proxy->proxyId, path, b2Vec2(0, 0));
            }
    }
}

} // namespace sb
