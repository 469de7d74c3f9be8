/*
 * Answers spatial questions about a scene's PhysicsWorld: what overlaps a circle or point, what
 * the pointer meets, and where solid ground lies. The overlap queries share one pattern: Box2D's
 * broad phase offers fixtures whose boxes touch a search box, Collect applies an exact test and
 * keeps each collider once by a fresh query stamp, and the result is then sorted or searched for
 * the nearest. Ground queries use a ray cast or filter the point query.
 */
#include "platform/physics/PhysicsQueries.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <climits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace sb {

namespace {

// The fixture's user data holds its Collider2D as an integer; callers that may meet a fixture
// without one check for null.
Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Gathers the colliders behind the fixtures a box query offers. The null check comes before test_,
// so tests may use colliderOf(f) directly.
template <class Test> class Collect : public b2QueryCallback {
  public:
    Collect(uint32_t stamp, Test test, std::vector<Collider2D*>& out)
        : stamp_(stamp), test_(test), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = colliderOf(f);
        if (!c || !c->isActiveAndEnabled()) return true;
        // The test must come before the stamp. A capsule can have three fixtures, and if the first
        // one missed but was stamped, a hit on the next would be lost.
        if (test_(f) && c->markQueried(stamp_)) out_.push_back(c);
        // True keeps the query going; false would end it at this fixture.
        return true;
    }

  private:
    uint32_t stamp_;
    Test test_;
    std::vector<Collider2D*>& out_;
};

/// The highest sorting order of an enabled SpriteRenderer on the object. The renderer lives in
/// another engine area, so it is read through the registry by name.
int sortingOrderOf(const GameObject& o) {
    // Objects without a matching renderer keep INT_MIN and so rank below the sprites.
    int best = INT_MIN;
    for (Component* k : o.components()) {
        if (!k->enabled() || k->type().name != "SpriteRenderer") continue;
        const FieldInfo* f = k->type().field("sortingOrder");
        // The kind is checked first because addr gives an untyped pointer that is read as an int.
        if (f && f->kind == FieldKind::Int) best = std::max(best, *static_cast<int*>(f->addr(k)));
    }
    return best;
}

// The path of sibling indices from the root down, for comparing positions in the scene. The fourth
// child of the first child of root 2 gets {2, 0, 3}. Vectors compare item by item and a prefix is
// smaller, so a parent {2} comes before its child {2, 0}.
std::vector<int> sceneOrderKey(const Scene& scene, const GameObject& o) {
    std::vector<int> key;
    const GameObject* cur = &o;
    for (; cur->parent(); cur = cur->parent())
        key.push_back(cur->siblingIndex());
    const auto& roots = scene.roots();
    key.push_back(int(std::find(roots.begin(), roots.end(), cur) - roots.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

std::vector<Collider2D*> overlapCircleAll(Scene& scene, Vec2 centre, float radius) {
    std::vector<Collider2D*> out;
    // Written this way round so that NaN is turned away along with negative radii; 0 is allowed.
    if (!(radius >= 0)) return out;
    out.reserve(64);
    PhysicsWorld* w = PhysicsWorld::of(scene);
    b2CircleShape circle;
    circle.m_p.Set(centre.x, centre.y);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    auto test = [&](b2Fixture* f) {
        // The circle already holds world coordinates, so its transform is the identity; only the
        // fixture's shape needs its body's transform.
        return b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), identity);
    };
    Collect<decltype(test)> cb(w->nextQueryStamp(), test, out);
    // The box merely narrows the candidates; its corners reach beyond the circle, and the test
    // above decides.
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    w->world().QueryAABB(&cb, box);
    // Sorted on copies of the keys: the colliders themselves lie all over the heap.
    static thread_local std::vector<std::pair<uint64_t, Collider2D*>> keyed;
    // Clearing keeps the buffer's capacity, so later calls on this thread seldom allocate.
    keyed.clear();
    keyed.reserve(out.size());
    for (Collider2D* c : out)
        keyed.emplace_back(c->serial(), c);
    // The broad phase reports in no useful order; sorting by serial makes the result repeatable.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].second;
    return out;
}

namespace {

// Shared by overlapPointAll and pointerTargetsAt, which differ only in whether triggers that let
// the pointer through are left out.
std::vector<Collider2D*> collidersAt(Scene& scene, Vec2 point, bool pointerOnly) {
    std::vector<Collider2D*> out;
    PhysicsWorld* w = PhysicsWorld::of(scene);
    const b2Vec2 p{point.x, point.y};
    auto test = [&](b2Fixture* f) {
        return (!pointerOnly || colliderOf(f)->takesPointer()) && f->TestPoint(p);
    };
    Collect<decltype(test)> cb(w->nextQueryStamp(), test, out);
    b2AABB box;
    // A tiny box around the point is enough to find candidates, as TestPoint makes the exact
    // decision.
    box.lowerBound.Set(point.x - 0.001f, point.y - 0.001f);
    box.upperBound.Set(point.x + 0.001f, point.y + 0.001f);
    w->world().QueryAABB(&cb, box);
    if (out.size() < 2) return out;
    struct Ranked {
        Collider2D* c;
        int order;
        std::vector<int> key;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(out.size());
    for (Collider2D* c : out)
        ranked.push_back({c, sortingOrderOf(c->gameObject()), sceneOrderKey(scene, c->gameObject())});
    // Topmost first, so each comparison is reversed: higher sorting order, then later in the
    // scene. The serial decides between colliders of the same object, whose other two values are
    // equal.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.order != b.order) return a.order > b.order;
        if (a.key != b.key) return a.key > b.key;
        return a.c->serial() > b.c->serial();
    });
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = ranked[i].c;
    return out;
}

} // namespace

std::vector<Collider2D*> overlapPointAll(Scene& scene, Vec2 point) {
    return collidersAt(scene, point, false);
}

std::vector<Collider2D*> pointerTargetsAt(Scene& scene, Vec2 point) {
    return collidersAt(scene, point, true);
}

Collider2D* nearestPointerTarget(Scene& scene, Vec2 point, float radius) {
    // Unlike overlapCircleAll, this turns away a radius of 0 as well as NaN.
    if (!(radius > 0)) return nullptr;
    PhysicsWorld* w = PhysicsWorld::of(scene);
    std::vector<Collider2D*> near;
    auto test = [](b2Fixture* f) { return colliderOf(f)->takesPointer(); };
    Collect<decltype(test)> cb(w->nextQueryStamp(), test, near);
    b2AABB box;
    box.lowerBound.Set(point.x - radius, point.y - radius);
    box.upperBound.Set(point.x + radius, point.y + radius);
    w->world().QueryAABB(&cb, box);
    b2DistanceProxy at;
    const b2Vec2 p{point.x, point.y};
    // The proxy keeps a pointer to p rather than a copy, so p must outlive the distance calls
    // below.
    at.Set(&p, 1, 0);
    b2Transform identity;
    identity.SetIdentity();
    Collider2D* best = nullptr;
    // Starting at the radius drops candidates that are only in the corners of the box: with radius
    // 1 a corner is about 1.41 away.
    float bestDistance = radius;
    for (Collider2D* c : near)
        for (b2Fixture* f : c->fixtures()) {
            const b2Shape* shape = f->GetShape();
            for (int child = 0; child < shape->GetChildCount(); ++child) {
                b2DistanceInput in;
                in.proxyA.Set(shape, child);
                in.proxyB = at;
                in.transformA = f->GetBody()->GetTransform();
                in.transformB = identity;
                // Counts the shapes' own radii, so the distance runs to a circle's edge and not
                // its centre; a point inside gives 0.
                in.useRadii = true;
                b2SimplexCache cache;
                // b2Distance reads the cache as a starting guess, so it must be marked empty for
                // each new shape.
                cache.count = 0;
                b2DistanceOutput out;
                b2Distance(&out, &cache, &in);
                // The second clause admits a collider exactly at the radius while none is found.
                // With radius 0.5, distances met as 0.5, 0.5, 0.3 choose the first, keep it, then
                // move to the third.
                if (out.distance < bestDistance || (out.distance == bestDistance && !best)) {
                    bestDistance = out.distance;
                    best = c;
                }
            }
        }
    return best;
}

namespace {

bool isGround(const b2Fixture* f) {
    return !f->IsSensor() && f->GetBody()->GetType() == b2_staticBody;
}

// Finds the nearest ground along a ray. Box2D reports fixtures in no fixed order, so each accepted
// hit overwrites the last and shortens the ray; what remains at the end is the nearest.
class FirstGround : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2&, float fraction) override {
        Collider2D* c = colliderOf(f);
        if (!c || !c->isActiveAndEnabled() || !isGround(f)) return -1; // pass through it
        hit = true;
        where = point;
        return fraction; // only nearer hits from now on
    }
    bool hit = false;
    b2Vec2 where{0, 0};
};

} // namespace

bool firstGroundHit(Scene& scene, Vec2 from, Vec2 to, Vec2& point) {
    const b2Vec2 a{from.x, from.y}, b{to.x, to.y};
    // Box2D asserts on a segment of no length.
    if ((b - a).LengthSquared() <= 0) return false;
    FirstGround cb;
    PhysicsWorld::of(scene)->world().RayCast(&cb, a, b);
    // On a miss the caller's point is left untouched.
    if (cb.hit) point = {cb.where.x, cb.where.y};
    return cb.hit;
}

bool insideGround(Scene& scene, Vec2 point) {
    // The point query also returns triggers and movable bodies, so each fixture is checked for
    // being ground and for holding the point itself.
    for (Collider2D* c : overlapPointAll(scene, point))
        for (b2Fixture* f : c->fixtures())
            if (isGround(f) && f->TestPoint({point.x, point.y})) return true;
    return false;
}

} // namespace sb
