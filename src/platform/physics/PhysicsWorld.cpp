#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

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
    if (fittedBoxes_) fitBoxes();
    begins_.clear();
    world_->Step(kStep, kVelocityIterations, positionIterationsNow());
    ++steps_;
    restoreSwept();
    if (settleRule_) settle();
    writePoses();
    sweepPairs();
    deliver();
}

int PhysicsWorld::positionIterationsNow() {
    // A finger on a body may whip the figure about: its joints get every iteration.
    if (!crowdIterations_ || !drags_.empty()) return positionIterations_ = kPositionIterations;
    int flying = 0;
    for (b2Body* b = world_->GetBodyList(); b && flying <= kCrowdBodies; b = b->GetNext())
        flying += b->GetType() == b2_dynamicBody && b->IsAwake() &&
                  b->GetLinearVelocity().LengthSquared() > kCrowdSpeed * kCrowdSpeed;
    return positionIterations_ = flying > kCrowdBodies ? kCrowdPositionIterations : kPositionIterations;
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

} // namespace sb
