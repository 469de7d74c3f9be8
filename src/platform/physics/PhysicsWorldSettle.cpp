// The settle rule: see PhysicsWorld::kSettleSpeed.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

void PhysicsWorld::settle() {
    const float h = kStep;
    bool someSettled = false;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
        auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
        if (!rb) continue;
        // Still: it trembles in place (less than kSettleDrift from where it was kSettleTime ago,
        // turned less than kSettleTurn) and is not flying. Woken after we put it to sleep: it
        // counts afresh.
        const b2Vec2 v = b->GetLinearVelocity();
        const b2Vec2 p = b->GetPosition();
        const Vec2 drift{p.x - rb->stillAt_.x, p.y - rb->stillAt_.y};
        if (rb->drag_ || rb->settled_ || b2Dot(v, v) > kSettleSpeed * kSettleSpeed ||
            std::fabs(b->GetAngularVelocity()) > kSettleSpin ||
            drift.x * drift.x + drift.y * drift.y > kSettleDrift * kSettleDrift ||
            std::fabs(b->GetAngle() - rb->stillAngle_) > kSettleTurn) {
            rb->stillFor_ = 0;
            rb->stillAt_ = {p.x, p.y};
            rb->stillAngle_ = b->GetAngle();
            rb->settled_ = false;
            continue;
        }
        rb->stillFor_ += h;
        someSettled = someSettled || rb->stillFor_ >= kSettleTime;
    }
    // The groups are looked for a few times a second: a pile falls asleep a little later, for
    // much less work.
    if (!someSettled || steps_ % kSettleEvery != 0) return;
    // Group the awake bodies as Box2D's islands do (touching contacts and joints, never through a
    // static body). A group goes to sleep at once when none of it is held, none moves faster than
    // the settle speed, and all but one in fifty have been still long enough: in a pile of
    // thousands some body always creeps a little, and waiting for all would wait for ever. Box2D
    // wakes the group as a whole when something touches, pushes or moves any of it.
    ++settleMark_;
    for (b2Body* seed = world_->GetBodyList(); seed; seed = seed->GetNext()) {
        if (seed->GetType() == b2_staticBody || !seed->IsAwake() || !seed->IsEnabled()) continue;
        auto* seedRb = reinterpret_cast<Rigidbody2D*>(seed->GetUserData().pointer);
        if (!seedRb || seedRb->settleMark_ == settleMark_) continue;
        seedRb->settleMark_ = settleMark_;
        groupScratch_.clear();
        groupScratch_.push_back(seed);
        bool still = true;
        size_t late = 0;
        for (size_t k = 0; k < groupScratch_.size(); ++k) {
            b2Body* b = groupScratch_[k];
            auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
            const b2Vec2 v = b->GetLinearVelocity();
            still = still && rb && !rb->drag_ && b2Dot(v, v) <= kSettleSpeed * kSettleSpeed &&
                    std::fabs(b->GetAngularVelocity()) <= kSettleSpin;
            late += rb && rb->stillFor_ < kSettleTime;
            auto visit = [&](b2Body* other) {
                if (other->GetType() == b2_staticBody || !other->IsEnabled()) return;
                auto* orb = reinterpret_cast<Rigidbody2D*>(other->GetUserData().pointer);
                if (!orb) {
                    still = false;
                    return;
                }
                if (orb->settleMark_ == settleMark_) return;
                orb->settleMark_ = settleMark_;
                // A sleeping body in the group is woken with it by Box2D anyway: it counts as still.
                if (!other->IsAwake()) orb->stillFor_ = kSettleTime;
                groupScratch_.push_back(other);
            };
            for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
                if (e->contact->IsEnabled() && e->contact->IsTouching() &&
                    !e->contact->GetFixtureA()->IsSensor() && !e->contact->GetFixtureB()->IsSensor())
                    visit(e->other);
            for (b2JointEdge* e = b->GetJointList(); e; e = e->next)
                visit(e->other);
        }
        if (!still || late > groupScratch_.size() / 50) continue;
        for (b2Body* b : groupScratch_) {
            b->SetAwake(false);
            reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)->settled_ = true;
        }
    }
}

} // namespace sb
