// The fast-body sweep: see ContinuousPolicy::FastBodies.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldInternal.h"

namespace sb {

namespace {

bool hasHinge(const b2Body* b) {
    for (const b2JointEdge* e = b->GetJointList(); e; e = e->next)
        if (e->joint->GetType() != e_mouseJoint) return true;
    return false;
}

bool filtersCollide(const b2Fixture* a, const b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) return fa.groupIndex > 0;
    return (fa.maskBits & fb.categoryBits) != 0 && (fa.categoryBits & fb.maskBits) != 0;
}

/// The box around the fixture's shapes where its body is now, skins included.
b2AABB boxNow(const b2Fixture* f) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    for (int c = 1; c < f->GetShape()->GetChildCount(); ++c) {
        b2AABB child;
        f->GetShape()->ComputeAABB(&child, f->GetBody()->GetTransform(), c);
        box.Combine(child);
    }
    return box;
}

/// How far the box's farthest corner lies from the point.
float farthestCorner(const b2AABB& box, const b2Vec2& p) {
    const float dx = std::max(std::fabs(box.lowerBound.x - p.x), std::fabs(box.upperBound.x - p.x));
    const float dy = std::max(std::fabs(box.lowerBound.y - p.y), std::fabs(box.upperBound.y - p.y));
    return std::sqrt(dx * dx + dy * dy);
}

/// A box that holds the shapes in `now` wherever the sweep carries them during the step: the box
/// moved along, grown by the farthest a turn carries a point (the turn, at most 2 radians' worth,
/// times the distance from the centre of mass to the box's farthest corner).
b2AABB sweptBox(const b2AABB& now, const b2Sweep& s) {
    const b2Vec2 d = s.c - s.c0;
    b2AABB box = now;
    b2AABB moved;
    moved.lowerBound = now.lowerBound + d;
    moved.upperBound = now.upperBound + d;
    box.Combine(moved);
    float grow = std::min(std::fabs(s.a - s.a0), 2.0f) * farthestCorner(now, s.c0);
    // Box2D's time of impact reports a touch a little before the skins meet.
    grow += b2_linearSlop;
    box.lowerBound -= b2Vec2{grow, grow};
    box.upperBound += b2Vec2{grow, grow};
    return box;
}

/// Whether the two fixtures' shapes overlap now, skins included (a polygon's skin is its radius).
bool overlapNow(const b2Fixture* f, const b2Fixture* other) {
    // Shapes whose boxes are apart are apart; most neighbours in a heap are.
    if (!b2TestOverlap(boxNow(f), boxNow(other))) return false;
    for (int ca = 0; ca < f->GetShape()->GetChildCount(); ++ca)
        for (int cb = 0; cb < other->GetShape()->GetChildCount(); ++cb) {
            b2DistanceInput near;
            near.proxyA.Set(f->GetShape(), ca);
            near.proxyB.Set(other->GetShape(), cb);
            near.transformA = f->GetBody()->GetTransform();
            near.transformB = other->GetBody()->GetTransform();
            near.useRadii = false;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput gap;
            b2Distance(&gap, &cache, &near);
            if (gap.distance < near.proxyA.m_radius + near.proxyB.m_radius) return true;
        }
    return false;
}

/// Whether the body overlaps a body that is not static, among those its contacts found touching
/// at the last step: the contact's own flags are read first, the other body only after.
bool touchesMoving(b2Body* b) {
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
        const b2Contact* c = e->contact;
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        const b2Fixture* fa = c->GetFixtureA();
        const b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor() || e->other->GetType() == b2_staticBody) continue;
        const bool mineA = fa->GetBody() == b;
        const b2Fixture* f = mineA ? fa : fb;
        const b2Fixture* other = mineA ? fb : fa;
        if (filtersCollide(f, other) && overlapNow(f, other)) return true;
    }
    return false;
}

/// The body's path through the step at velocity `v` (its own unless given).
b2Sweep sweepOf(const b2Body* b, float h, b2Vec2 v) {
    b2Sweep s;
    s.localCenter = b->GetLocalCenter();
    s.c0 = b->GetWorldCenter();
    s.a0 = b->GetAngle();
    // Box2D never moves a body farther than this in a step.
    const float travel = h * v.Length();
    if (travel > PhysicsWorld::kMaxTravelPerStep) v *= PhysicsWorld::kMaxTravelPerStep / travel;
    s.c = s.c0 + h * v;
    s.a = s.a0 + h * b->GetAngularVelocity();
    s.alpha0 = 0;
    return s;
}

} // namespace

void PhysicsWorld::sweepFastBodies() {
    const float h = kStep;
    // Too slow to cross even the thinnest part of anything between two steps.
    constexpr float kMinTravel = 0.05f;
    // How far a swept body goes into what it meets (units): the contact resolves that at once.
    constexpr float kSweepDepth = 0.03f;
    // First the bodies that could cross something, and the farthest anything reaches in this step,
    // moving and turning: a swept body looks only that far around its path for what could meet it.
    float reach = 0;
    fastScratch_.clear();
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
        const float travel = h * b->GetLinearVelocity().Length();
        const float spin = std::min(h * std::fabs(b->GetAngularVelocity()), 2.0f);
        const bool candidate =
            b->GetType() == b2_dynamicBody && travel >= kMinTravel && (b->IsBullet() || !hasHinge(b));
        if (!candidate && spin == 0) {
            reach = std::max(reach, travel);
            continue;
        }
        b2AABB now;
        now.lowerBound = now.upperBound = b2Vec2(0, 0);
        bool any = false;
        float turn = 0;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, b->GetTransform(), c);
                // A turn carries a point of the shape at most the turn times its distance from the
                // centre of mass (here bounded by the box's farthest corner) around.
                if (spin > 0) turn = std::max(turn, spin * farthestCorner(box, b->GetWorldCenter()));
                if (f->IsSensor()) continue;
                if (any)
                    now.Combine(box);
                else
                    now = box;
                any = true;
            }
        reach = std::max(reach, std::min(travel, kMaxTravelPerStep) + turn);
        if (!candidate || !any) continue;
        const b2Vec2 extent = now.upperBound - now.lowerBound;
        // Half its thickness per step: whatever it meets, it overlaps in some step and is stopped.
        if (!b->IsBullet() && travel <= 0.5f * std::min(extent.x, extent.y)) continue;
        // Pressed against something that moves (see below), found among its touching contacts: in
        // a heap thrown about nearly every body is, and that costs no query. Whatever else it
        // overlaps (a contact not touching at the last step, a body made since) the query finds.
        if (touchesMoving(b)) continue;
        fastScratch_.push_back({b, v2(now.lowerBound), v2(now.upperBound), travel});
    }
    reach = std::min(reach, kMaxTravelPerStep);
    for (const Fast& fast : fastScratch_) {
        b2Body* b = fast.body;
        b2AABB now;
        now.lowerBound = {fast.lower.x, fast.lower.y};
        now.upperBound = {fast.upper.x, fast.upper.y};
        const float travel = fast.travel;
        const b2Vec2 v = b->GetLinearVelocity();
        const b2Vec2 extent = now.upperBound - now.lowerBound;
        const b2Sweep sweep = sweepOf(b, h, v);
        b2AABB swept = now;
        {
            b2Vec2 d = sweep.c - sweep.c0;
            b2AABB moved;
            moved.lowerBound = now.lowerBound + d;
            moved.upperBound = now.upperBound + d;
            swept.Combine(moved);
            // Room for the turn, and for what moves toward it.
            const float grow = 0.5f * extent.Length() + reach;
            swept.lowerBound -= b2Vec2{grow, grow};
            swept.upperBound += b2Vec2{grow, grow};
        }
        struct Gather : b2QueryCallback {
            std::vector<b2Fixture*>* out;
            b2Body* self;
            bool ReportFixture(b2Fixture* f) override {
                if (f->GetBody() != self && !f->IsSensor() && f->GetBody()->IsEnabled()) out->push_back(f);
                return true;
            }
        } gather;
        sweepScratch_.clear();
        gather.out = &sweepScratch_;
        gather.self = b;
        world_->QueryAABB(&gather, swept);
        // Pairs within the shapes' skin now are the step's contacts' to resolve, at full speed:
        // the bodies it touches are left out of the sweep.
        auto eachPair = [&](b2Fixture* other, auto&& fn) {
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                if (f->IsSensor() || !filtersCollide(f, other)) continue;
                for (int ca = 0; ca < f->GetShape()->GetChildCount(); ++ca)
                    for (int cb = 0; cb < other->GetShape()->GetChildCount(); ++cb) {
                        b2DistanceProxy pa, pb;
                        pa.Set(f->GetShape(), ca);
                        pb.Set(other->GetShape(), cb);
                        if (!fn(pa, pb)) return;
                    }
            }
        };
        touchingScratch_.clear();
        for (b2Fixture* other : sweepScratch_) {
            b2Body* ob = other->GetBody();
            // Shapes whose boxes are apart are apart.
            if (!b2TestOverlap(now, boxNow(other))) continue;
            eachPair(other, [&](const b2DistanceProxy& pa, const b2DistanceProxy& pb) {
                b2DistanceInput near;
                near.proxyA = pa;
                near.proxyB = pb;
                near.transformA = b->GetTransform();
                near.transformB = ob->GetTransform();
                near.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput gap;
                b2Distance(&gap, &cache, &near);
                if (gap.distance >= pa.m_radius + pb.m_radius) return true;
                touchingScratch_.push_back(ob);
                return false;
            });
        }
        // Already in touch with something that moves: that contact takes the blow in this step
        // and carries the body with it; slowing the body now would hand the blow to nobody.
        bool pressing = false;
        for (b2Body* t : touchingScratch_)
            pressing = pressing || t->GetType() != b2_staticBody;
        if (pressing) continue;
        float first = 1.0f;
        const b2AABB mine = sweptBox(now, sweep);
        for (b2Fixture* other : sweepScratch_) {
            b2Body* ob = other->GetBody();
            if (std::find(touchingScratch_.begin(), touchingScratch_.end(), ob) != touchingScratch_.end())
                continue;
            b2Sweep otherSweep;
            if (ob->GetType() == b2_staticBody) {
                otherSweep.localCenter = ob->GetLocalCenter();
                otherSweep.c0 = otherSweep.c = ob->GetWorldCenter();
                otherSweep.a0 = otherSweep.a = ob->GetAngle();
                otherSweep.alpha0 = 0;
            } else {
                // One already slowed in this step is met where it would be at full speed: two bodies
                // flying at each other then both stop at their first touch. Met where its slowed
                // path takes it, each would stop where the other was foreseen, and they would cross.
                b2Vec2 ov = ob->GetLinearVelocity();
                for (const Slowed& earlier : slowed_)
                    if (earlier.body == ob) ov += b2Vec2{earlier.lost.x, earlier.lost.y};
                otherSweep = sweepOf(ob, h, ov);
            }
            // Paths whose boxes never meet cannot touch: only the rest are worth a time of impact.
            if (!b2TestOverlap(mine, sweptBox(boxNow(other), otherSweep))) continue;
            eachPair(other, [&](const b2DistanceProxy& pa, const b2DistanceProxy& pb) {
                b2TOIInput in;
                in.proxyA = pa;
                in.proxyB = pb;
                in.sweepA = sweep;
                in.sweepB = otherSweep;
                in.tMax = first;
                b2TOIOutput out;
                b2TimeOfImpact(&out, &in);
                if (out.state == b2TOIOutput::e_touching && out.t < first) first = out.t;
                return true;
            });
        }
        // Stop a little way into the touch, so that the step's contacts surely see it even when
        // what it hits moved more than foreseen; the rest of the speed comes back after the step.
        first += kSweepDepth / travel;
        if (first >= 1.0f) continue;
        const b2Vec2 keep = first * v;
        slowed_.push_back({b, Vec2{v.x - keep.x, v.y - keep.y}});
        b->SetLinearVelocity(keep);
        ++swept_;
    }
}

void PhysicsWorld::restoreSwept() {
    for (const Slowed& s : slowed_) {
        b2Vec2 v = s.body->GetLinearVelocity();
        s.body->SetLinearVelocity(v + b2Vec2{s.lost.x, s.lost.y});
    }
    slowed_.clear();
}

} // namespace sb
