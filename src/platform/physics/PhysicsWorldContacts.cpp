// Contact and overlap events: recorded inside the step, delivered after it.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

namespace {

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

uint64_t pairKey(const Collider2D* a, const Collider2D* b) {
    uint64_t x = a->serial(), y = b->serial();
    return x < y ? (x << 32) | y : (y << 32) | x;
}

} // namespace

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
        auto [index, fresh] = pairIndex_.tryEmplace(key, pairs_.size());
        if (!fresh) {
            ++pairs_[*index].fixtures;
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
        auto [count, fresh] = solidCounts_.tryEmplace(key, 0);
        ++*count;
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
        if (size_t* index = pairIndex_.find(key); index && --pairs_[*index].fixtures == 0)
            zeroed_.push_back(key);
    } else {
        if (int* count = solidCounts_.find(key); count && --*count == 0) zeroed_.push_back(key);
    }
}

void PhysicsWorld::sweepPairs() {
    if (zeroed_.empty()) return;
    // Overlaps that ended leave the list in one pass that keeps the order in which the rest began;
    // only the entries that moved are re-indexed.
    size_t kept = pairs_.size();
    for (uint64_t key : zeroed_) {
        if (size_t* index = pairIndex_.find(key)) {
            if (pairs_[*index].fixtures <= 0) kept = std::min(kept, *index);
        } else if (int* count = solidCounts_.find(key); count && *count <= 0) {
            solidCounts_.erase(key);
        }
    }
    for (size_t i = kept; i < pairs_.size(); ++i) {
        if (pairs_[i].fixtures <= 0) {
            pairIndex_.erase(pairs_[i].key);
            continue;
        }
        if (i != kept) {
            pairs_[kept] = pairs_[i];
            *pairIndex_.find(pairs_[kept].key) = kept;
        }
        ++kept;
    }
    pairs_.resize(kept);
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
