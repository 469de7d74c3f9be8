#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

/// Box2D calls this from inside the step (and when fixtures or bodies are destroyed); it only
/// records, the world is never changed here.
class ContactRecorder : public b2ContactListener {
  public:
    explicit ContactRecorder(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.beginContact(c); }
    void EndContact(b2Contact* c) override { w_.endContact(c); }

  private:
    PhysicsWorld& w_;
};

namespace {

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

uint64_t pairKey(const Collider2D* a, const Collider2D* b) {
    uint64_t x = a->serial(), y = b->serial();
    return x < y ? (x << 32) | y : (y << 32) | x;
}

Vec2 v2(const b2Vec2& v) {
    return {v.x, v.y};
}

} // namespace

PhysicsWorld* PhysicsWorld::of(Scene& scene) {
    if (auto* w = scene.extension<PhysicsWorld>()) return w;
    return &scene.setExtension(std::make_unique<PhysicsWorld>(scene));
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    Vec2 g = scene.gravity();
    world_ = std::make_unique<b2World>(b2Vec2{g.x, g.y});
    recorder_ = std::make_unique<ContactRecorder>(*this);
    world_->SetContactListener(recorder_.get());
    b2BodyDef d;
    ground_ = world_->CreateBody(&d);
    begins_.reserve(256);
    targets_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects are gone by now (the scene destroys them before its extensions); nothing to tell.
    world_->SetContactListener(nullptr);
}

int16_t PhysicsWorld::groupFor(const GameObject& root) {
    auto it = groups_.find(&root);
    if (it != groups_.end() && it->second.first.get() == &root) return it->second.second;
    if (groups_.size() > 4096)
        for (auto i = groups_.begin(); i != groups_.end();)
            i = i->second.first ? std::next(i) : groups_.erase(i);
    // Negative groups never collide within themselves; each root instance gets its own.
    auto inUse = [&](int16_t g) {
        for (auto& [k, v] : groups_)
            if (v.second == g && v.first) return true;
        return false;
    };
    for (int guard = 0; guard < 32768; ++guard) {
        if (nextGroup_ <= -32767) {
            nextGroup_ = 0;
            groupsWrapped_ = true;
        }
        --nextGroup_;
        if (!groupsWrapped_ || !inUse(nextGroup_)) break;
    }
    groups_[&root] = {ObjectRef(&root), nextGroup_};
    return nextGroup_;
}

void PhysicsWorld::number(Collider2D& c) {
    if (c.serial_) return;
    // The first collider to take part numbers the whole scene as it stands, so the scene file's
    // order holds for objects that are switched on later too.
    if (!sceneNumbered_) {
        sceneNumbered_ = true;
        for (GameObject* o : scene_.allObjects())
            for (Collider2D* k : o->getComponents<Collider2D>())
                if (!k->serial_) k->serial_ = ++nextSerial_;
    }
    if (!c.serial_) c.serial_ = ++nextSerial_;
}

void PhysicsWorld::queueMove(Rigidbody2D* rb) {
    if (rb->moveQueued_) return;
    rb->moveQueued_ = true;
    moves_.push_back(Ref<Rigidbody2D>(rb));
}

void PhysicsWorld::queueDrag(Rigidbody2D* rb) {
    if (rb->dragStep_ == 0 && !rb->drag_) drags_.push_back(rb);
    rb->dragStep_ = steps_ + 1;
}

void PhysicsWorld::endDrag(Rigidbody2D* rb) {
    if (rb->drag_) world_->DestroyJoint(rb->drag_);
    rb->drag_ = nullptr;
    drags_.erase(std::remove(drags_.begin(), drags_.end(), rb), drags_.end());
    rb->dragStep_ = 0;
}

void PhysicsWorld::applyDrags() {
    for (size_t i = 0; i < drags_.size();) {
        Rigidbody2D* rb = drags_[i];
        b2Body* b = rb->existingBody();
        if (rb->dragStep_ != steps_ + 1 || !b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) {
            // No call since the last step: let go.
            if (rb->drag_) world_->DestroyJoint(rb->drag_);
            rb->drag_ = nullptr;
            rb->dragStep_ = 0;
            drags_.erase(drags_.begin() + long(i));
            continue;
        }
        const b2Vec2 target{rb->dragTarget_.x, rb->dragTarget_.y};
        if (!rb->drag_) {
            // Scaled by the held body's own mass, not by what hangs on it: a hand lifts the figure
            // but cannot pull harder than its arm's joints can pass on.
            const float m = b->GetMass();
            const float omega = 2 * b2_pi * kDragFrequency;
            b2MouseJointDef d;
            d.bodyA = ground_;
            d.bodyB = b;
            // The pull holds the body's origin: the offset of the grab is dropped.
            d.target = b->GetPosition();
            d.maxForce = kDragAcceleration * m;
            d.stiffness = m * omega * omega;
            d.damping = 2 * m * kDragDampingRatio * omega;
            rb->drag_ = world_->CreateJoint(&d);
            b->SetAwake(true);
        }
        static_cast<b2MouseJoint*>(rb->drag_)->SetTarget(target);
        ++i;
    }
}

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

void PhysicsWorld::bodyCreated(Rigidbody2D* rb) {
    if (rb->depth_ > 0) ++nestedBodies_;
}

void PhysicsWorld::bodyDestroyed(Rigidbody2D* rb) {
    if (rb->depth_ > 0) --nestedBodies_;
    rb->moveQueued_ = false;
}

void PhysicsWorld::wakeAround(b2Body* staticBody) {
    struct Waker : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b != self && b->GetType() != b2_staticBody && b->IsEnabled()) b->SetAwake(true);
            return true;
        }
    } waker;
    waker.self = staticBody;
    for (b2Fixture* f = staticBody->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, staticBody->GetTransform(), 0);
        world_->QueryAABB(&waker, box);
    }
}

void PhysicsWorld::advance(float dt) {
    if (dt > 0) accumulator_ += dt;
    int n = 0;
    // The small tolerance keeps a 1/60 s frame at exactly one step despite float rounding.
    while (accumulator_ + 1e-7 >= kStep && n < kMaxStepsPerFrame) {
        step();
        accumulator_ -= kStep;
        ++n;
    }
    if (accumulator_ >= kStep) accumulator_ = std::fmod(accumulator_, double(kStep));
    if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::step() {
    Vec2 g = scene_.gravity();
    world_->SetGravity({g.x, g.y});
    world_->SetContinuousPhysics(continuous_ == ContinuousPolicy::Everything);
    applyDrags();
    applyMoves();
    if (continuous_ == ContinuousPolicy::FastBodies) sweepFastBodies();
    begins_.clear();
    world_->Step(kStep, kVelocityIterations, kPositionIterations);
    ++steps_;
    restoreSwept();
    if (settleRule_) settle();
    writePoses();
    sweepPairs();
    deliver();
}

void PhysicsWorld::applyMoves() {
    const float h = kStep;
    const b2Vec2 g = world_->GetGravity();
    for (const Ref<Rigidbody2D>& r : moves_) {
        Rigidbody2D* rb = r.get();
        if (!rb || !rb->moveQueued_) continue;
        rb->moveQueued_ = false;
        b2Body* b = rb->existingBody();
        if (!b || !b->IsEnabled()) continue;
        const b2Vec2 target{rb->moveTarget_.x, rb->moveTarget_.y};
        if (b->GetType() == b2_staticBody) {
            b->SetTransform(target, b->GetAngle());
            continue;
        }
        b2Vec2 v = (1.0f / h) * (target - b->GetPosition());
        if (b->GetType() == b2_dynamicBody) {
            // Box2D integrates v' = (v + h·(gravity + force/m)) / (1 + h·damping), then moves by h·v';
            // solving for v makes the body land on the target and carry on at the drag speed.
            v *= 1.0f + h * b->GetLinearDamping();
            b2Vec2 accel = b->GetGravityScale() * g;
            if (rb->forceStep_ == steps_ + 1 && b->GetMass() > 0)
                accel += (1.0f / b->GetMass()) * b2Vec2{rb->pendingForce_.x, rb->pendingForce_.y};
            v -= h * accel;
        }
        b->SetLinearVelocity(v);
        b->SetAwake(true);
    }
    moves_.clear();
}

void PhysicsWorld::writePoses() {
    auto write = [](Rigidbody2D* rb) {
        const b2Body* b = rb->existingBody();
        rb->gameObject().setWorldPoseFromPhysics(v2(b->GetPosition()), b->GetAngle() * kRadToDeg);
    };
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) continue;
        auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
        if (!rb) continue;
        const bool awake = b->IsAwake() && b->IsEnabled();
        // A body that fell asleep in this step still moved in it: write it once more.
        if (!awake && !rb->syncedAwake_) continue;
        rb->syncedAwake_ = awake;
        if (nestedBodies_ > 0)
            syncScratch_.push_back(rb);
        else
            write(rb);
    }
    if (nestedBodies_ > 0) {
        // A body under another body is placed relative to its parent: parents go first.
        std::stable_sort(syncScratch_.begin(), syncScratch_.end(),
                         [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
        for (Rigidbody2D* rb : syncScratch_)
            write(rb);
        syncScratch_.clear();
    }
}

void PhysicsWorld::beginContact(b2Contact* c) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* ca = colliderOf(fa);
    Collider2D* cb = colliderOf(fb);
    if (!ca || !cb) return;
    const uint64_t key = pairKey(ca, cb);
    const bool older = ca->serial() < cb->serial();
    Collider2D* first = older ? ca : cb;
    Collider2D* second = older ? cb : ca;
    if (fa->IsSensor() || fb->IsSensor()) {
        auto [it, fresh] = pairIndex_.try_emplace(key, pairs_.size());
        if (!fresh) {
            ++pairs_[it->second].fixtures;
            return;
        }
        Collider2D* trig = (fa->IsSensor() && fb->IsSensor()) ? first : (fa->IsSensor() ? ca : cb);
        Collider2D* other = trig == ca ? cb : ca;
        pairs_.push_back({trig, other, ComponentRef(trig), ComponentRef(other), key, 1});
        BeginEvent e{};
        e.trigger = true;
        e.a = first;
        e.b = second;
        e.refA = ComponentRef(first);
        e.refB = ComponentRef(second);
        begins_.push_back(e);
        return;
    }
    // Colliders made of several fixtures (capsules, cut polygons) begin once per collider pair, and
    // a pair still counted from before a rebuild of its fixtures goes on touching.
    {
        auto [it, fresh] = solidCounts_.try_emplace(key, 0);
        ++it->second;
        if (!fresh) return;
    }
    BeginEvent e{};
    e.trigger = false;
    e.a = first;
    e.b = second;
    e.refA = ComponentRef(first);
    e.refB = ComponentRef(second);
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    e.pointCount = c->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount && i < 2; ++i)
        e.points[i] = v2(wm.points[i]);
    // Box2D's normal points from fixture A to fixture B.
    e.normal = older ? v2(wm.normal) : -v2(wm.normal);
    b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
    e.velA = older ? v2(va) : v2(vb);
    e.velB = older ? v2(vb) : v2(va);
    const float wa = fa->GetBody()->GetAngularVelocity() * kRadToDeg;
    const float wb = fb->GetBody()->GetAngularVelocity() * kRadToDeg;
    e.spinA = older ? wa : wb;
    e.spinB = older ? wb : wa;
    begins_.push_back(e);
}

void PhysicsWorld::endContact(b2Contact* c) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* ca = colliderOf(fa);
    Collider2D* cb = colliderOf(fb);
    if (!ca || !cb) return;
    const uint64_t key = pairKey(ca, cb);
    // Entries are removed after the next step, so a fixture rebuilt in between (a scale change, a
    // mirror) does not begin its contacts again.
    if (fa->IsSensor() || fb->IsSensor()) {
        auto it = pairIndex_.find(key);
        if (it != pairIndex_.end() && --pairs_[it->second].fixtures == 0) zeroed_.push_back(key);
    } else {
        auto it = solidCounts_.find(key);
        if (it != solidCounts_.end() && --it->second == 0) zeroed_.push_back(key);
    }
}

void PhysicsWorld::sweepPairs() {
    for (uint64_t key : zeroed_) {
        if (auto it = pairIndex_.find(key); it != pairIndex_.end()) {
            size_t i = it->second;
            if (pairs_[i].fixtures > 0) continue;
            pairIndex_.erase(it);
            // Keep the order in which overlaps began.
            pairs_.erase(pairs_.begin() + long(i));
            for (size_t k = i; k < pairs_.size(); ++k)
                pairIndex_[pairs_[k].key] = k;
        } else if (auto s = solidCounts_.find(key); s != solidCounts_.end() && s->second <= 0) {
            solidCounts_.erase(s);
        }
    }
    zeroed_.clear();
}

bool PhysicsWorld::live(const Collider2D* c) const {
    return c->hasFixtures() && c->isActiveAndEnabled() && !c->gameObject().destroyPending();
}

template <class F> bool PhysicsWorld::deliverSide(Collider2D* self, Collider2D* other, F&& call) {
    // Handlers may add components or activate objects: deliver to a snapshot.
    const size_t base = targets_.size();
    GameObject& o = self->gameObject();
    targets_.insert(targets_.end(), o.components().begin(), o.components().end());
    if (Rigidbody2D* rb = self->rigidbody_; rb && &rb->gameObject() != &o)
        targets_.insert(targets_.end(), rb->gameObject().components().begin(),
                        rb->gameObject().components().end());
    bool ok = true;
    for (size_t i = base; i < targets_.size(); ++i) {
        if (!live(self) || !live(other)) {
            ok = false;
            break;
        }
        Component* c = targets_[i];
        if (!c->isActiveAndEnabled() || c->gameObject().destroyPending()) continue;
        call(c);
    }
    targets_.resize(base);
    return ok;
}

void PhysicsWorld::deliver() {
    if (!begins_.empty()) {
        // The colliders' creation order, not Box2D's internal one, decides who hears first.
        std::sort(begins_.begin(), begins_.end(), [](const BeginEvent& x, const BeginEvent& y) {
            if (x.a->serial() != y.a->serial()) return x.a->serial() < y.a->serial();
            return x.b->serial() < y.b->serial();
        });
        for (size_t i = 0; i < begins_.size(); ++i) {
            const BeginEvent e = begins_[i];
            if (!e.refA.get() || !e.refB.get() || !live(e.a) || !live(e.b)) continue;
            if (e.trigger) {
                if (deliverSide(e.a, e.b, [&](Component* c) { c->onOverlapBegin(*e.b); }))
                    deliverSide(e.b, e.a, [&](Component* c) { c->onOverlapBegin(*e.a); });
                continue;
            }
            Contact ca;
            ca.self = e.a;
            ca.other = e.b;
            ca.otherBody = e.b->rigidbody_;
            ca.otherObject = ca.otherBody ? &ca.otherBody->gameObject() : &e.b->gameObject();
            ca.pointCount = e.pointCount;
            ca.points[0] = e.points[0];
            ca.points[1] = e.points[1];
            ca.normal = e.normal;
            ca.velocity = e.velA;
            ca.otherVelocity = e.velB;
            ca.relativeVelocity = e.velB - e.velA;
            ca.angularVelocity = e.spinA;
            ca.otherAngularVelocity = e.spinB;
            if (!deliverSide(e.a, e.b, [&](Component* c) { c->onContactBegin(ca); })) continue;
            Contact cb = ca;
            cb.self = e.b;
            cb.other = e.a;
            cb.otherBody = e.a->rigidbody_;
            cb.otherObject = cb.otherBody ? &cb.otherBody->gameObject() : &e.a->gameObject();
            cb.normal = -e.normal;
            cb.velocity = e.velB;
            cb.otherVelocity = e.velA;
            cb.relativeVelocity = e.velA - e.velB;
            cb.angularVelocity = e.spinB;
            cb.otherAngularVelocity = e.spinA;
            deliverSide(e.b, e.a, [&](Component* c) { c->onContactBegin(cb); });
        }
    }
    // Every overlap with a trigger, every step. Pairs are only added inside the step, so the list
    // holds still while handlers run.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const Pair p = pairs_[i];
        if (p.fixtures <= 0 || !p.refTrigger.get() || !p.refOther.get()) continue;
        if (!live(p.trigger) || !live(p.other)) continue;
        if (deliverSide(p.trigger, p.other, [&](Component* c) { c->onOverlapStay(*p.other); }))
            deliverSide(p.other, p.trigger, [&](Component* c) { c->onOverlapStay(*p.trigger); });
    }
}

} // namespace sb
