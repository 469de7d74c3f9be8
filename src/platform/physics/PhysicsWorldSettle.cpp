// The settle rule: see PhysicsWorld::kSettleSpeed.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

namespace {

/// Whether the body lies among others: Box2D holds a contact for every pair whose boxes (grown a
/// little) overlap, touching or not, so a body in a trembling heap always has one, while one
/// touching nothing near it is falling or flying, however slowly it moves at this step (at the
/// top of a throw, just set down in the air).
bool amongOthers(const b2Body* b) {
    for (const b2ContactEdge* e = b->GetContactList(); e; e = e->next)
        if (e->contact->IsEnabled() && !e->contact->GetFixtureA()->IsSensor() &&
            !e->contact->GetFixtureB()->IsSensor())
            return true;
    return false;
}

/// What the drift keeps of itself each step: it adds up the motion of about the last kSettleTime,
/// so a steady speed v shows as a drift of v times kSettleTime.
constexpr float kSettleForget = 1 - PhysicsWorld::kStep / PhysicsWorld::kSettleTime;

} // namespace

void PhysicsWorld::settle() {
    const float h = kStep;
    bool someSettled = false;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
        auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
        if (!rb) continue;
        // Still: it lies among others, its own motion carried it less than
        // kSettleDrift and turned it less than kSettleTurn over about the last kSettleTime, and it went no
        // faster than kSettleCreep. Only the velocity counts, and only as it adds up: in a heap pressed
        // together Box2D pushes overlapping bodies apart a little every step and the solver
        // jitters them, a creep that goes on for tens of seconds but carries nothing anywhere.
        // Woken after we put it to sleep: it counts afresh.
        const b2Vec2 v = b->GetLinearVelocity();
        const float w = b->GetAngularVelocity();
        rb->stillDrift_ = rb->stillDrift_ * kSettleForget + v2(v) * h;
        rb->stillTurn_ = rb->stillTurn_ * kSettleForget + w * h;
        const Vec2 drift = rb->stillDrift_;
        if (rb->drag_ || rb->settled_ || b2Dot(v, v) > kSettleCreep * kSettleCreep || !amongOthers(b) ||
            std::fabs(w) > kSettleCreepSpin ||
            drift.x * drift.x + drift.y * drift.y > kSettleDrift * kSettleDrift ||
            std::fabs(rb->stillTurn_) > kSettleTurn) {
            rb->stillFor_ = 0;
            rb->stillDrift_ = {};
            rb->stillTurn_ = 0;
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
    // the creep speed (the settle speed for those not yet still long enough), and all but one in
    // fifty have been still long enough: in a pile of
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
            // One still long enough may jitter up to the creep speed; one that is not must be slow.
            const bool isLate = rb && rb->stillFor_ < kSettleTime;
            const float speed = isLate ? kSettleSpeed : kSettleCreep;
            const float spin = isLate ? kSettleSpin : kSettleCreepSpin;
            const b2Vec2 v = b->GetLinearVelocity();
            still = still && rb && !rb->drag_ && b2Dot(v, v) <= speed * speed &&
                    std::fabs(b->GetAngularVelocity()) <= spin;
            late += isLate;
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
