/*
 * Turns a collider component into Box2D fixtures and keeps them in step with its object. build()
 * is the centre: it drops the old fixtures, picks the Rigidbody2D's body or a static one of its
 * own, and lets the subclass's makeShapes() send shapes through a FixtureSink, which creates the
 * fixtures. It ends by remembering the placement, which onTransformChanged() later compares to
 * choose between a rebuild and a plain move. Disabling, destroying and the destructor all undo
 * this through destroyFixtures() and releaseOwnBody().
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

namespace {

/// Box2D asserts on polygons it cannot hull; this keeps only outlines it accepts: points welded as
/// Box2D welds them, at least three hull points and some area.
bool usablePolygon(const b2Vec2* v, int n) {
    b2Vec2 ps[b2_maxPolygonVertices];
    int count = 0;
    // Half the slop is Box2D's own weld distance. With a slop of 0.005, corners closer than 0.0025
    // merge, so a 1 x 0.002 box shrinks to two points and is refused.
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < n; ++i) {
        bool unique = true;
        for (int j = 0; j < count && unique; ++j)
            if (b2DistanceSquared(v[i], ps[j]) < weld * weld) unique = false;
        if (unique) ps[count++] = v[i];
    }
    if (count < 3) return false;
    // Gift wrapping, as Box2D does it.
    int i0 = 0;
    // The rightmost point, the lowest one on a tie, is certain to be on the hull, so the wrap can
    // start and end there.
    float x0 = ps[0].x;
    for (int i = 1; i < count; ++i) {
        float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0, ih = i0;
    for (;;) {
        // Stops a wrap that never returns to its start before it writes past the array.
        if (m >= b2_maxPolygonVertices) return false;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < count; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 w = ps[j] - ps[hull[m]];
            float c = b2Cross(r, w);
            // A negative cross product means j lies to the right of the current edge, so j becomes
            // the better candidate and the hull runs counter-clockwise. On a straight line the
            // farther point wins, which leaves out points in the middle of an edge.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && w.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;
    // The cross products add up to twice the area: a unit box centred on the origin gives 4 x 0.5
    // = 2, halved to 1.
    float area = 0;
    for (int i = 0; i < m; ++i)
        area += b2Cross(ps[hull[i]], ps[hull[(i + 1) % m]]);
    return area * 0.5f > 1e-5f;
}

// Creates one fixture per usable shape, all from the same definition, and appends it to the
// collider's list. A shape that is refused simply adds nothing.
class FixtureSink : public Collider2D::ShapeSink {
  public:
    FixtureSink(b2Body* body, b2FixtureDef& def, std::vector<b2Fixture*>& out)
        : body_(body), def_(def), out_(out) {}
    void polygon(const Vec2* points, int count) override {
        if (count < 3 || count > b2_maxPolygonVertices) return;
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < count; ++i)
            v[i].Set(points[i].x, points[i].y);
        if (!usablePolygon(v, count)) return;
        b2PolygonShape s;
        s.Set(v, count);
        // CreateFixture clones the shape, so a local is enough; the pointer is set again for each
        // shape.
        def_.shape = &s;
        out_.push_back(body_->CreateFixture(&def_));
    }
    void circle(Vec2 centre, float radius) override {
        // Written as a negated comparison so that a NaN radius is refused too.
        if (!(radius > 1e-4f)) return;
        b2CircleShape s;
        s.m_p.Set(centre.x, centre.y);
        s.m_radius = radius;
        def_.shape = &s;
        out_.push_back(body_->CreateFixture(&def_));
    }

  private:
    b2Body* body_;
    b2FixtureDef& def_;
    std::vector<b2Fixture*>& out_;
};

const GameObject* rootOf(const GameObject& o) {
    const GameObject* r = &o;
    while (r->parent())
        r = r->parent();
    return r;
}

// The tolerance is 1e-5 up to a magnitude of 1 and grows with a beyond that: at 1000 it is 0.01,
// which absorbs float rounding far from the origin.
bool near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a));
}

} // namespace

// Goes through world space, then undoes the body's position and rotation but not scale, as Box2D
// bodies have none. With the body at (2, 0) turned 90 degrees, the world point (2, 1) becomes (1,
// 0).
Vec2 Collider2D::Placement::toBody(Vec2 local) const {
    return (object->transformPoint(local) - bodyPos).rotated(-bodyRot);
}

float Collider2D::Placement::radiusScale() const {
    return std::max(std::fabs(scale.x), std::fabs(scale.y));
}

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    destroyFixtures();
    releaseOwnBody();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Walks from this object upwards, so the nearest body wins. One marked gone_ is passed over,
    // and the search goes on to the parents.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Component* c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c); rb && !rb->gone_) return rb;
    return nullptr;
}

void Collider2D::validate(std::vector<std::string>& problems) const {
    if (density < 0) problems.push_back("density must not be negative");
    if (friction < 0) problems.push_back("friction must not be negative");
    // build() casts both to 16 bits, where 65536 would turn into 0.
    if (categoryBits < 0 || categoryBits > 0xFFFF || maskBits < 0 || maskBits > 0xFFFF)
        problems.push_back("categoryBits and maskBits must lie in 0..65535");
}

void Collider2D::refresh() {
    if (isActiveAndEnabled() && !gone_) build();
}

void Collider2D::onEnable() {
    build();
}

void Collider2D::onDisable() {
    destroyFixtures();
    releaseOwnBody();
}

void Collider2D::onDestroy() {
    // Set first, since build() and refresh() test it and must not create fixtures again.
    gone_ = true;
    destroyFixtures();
    releaseOwnBody();
}

void Collider2D::onTransformChanged() {
    // Nothing is built, for instance while disabled, so a move must not bring fixtures into being.
    if (fixtures_.empty() && !ownBody_) return;
    if (placementChanged()) {
        build();
    } else if (ownBody_) {
        // Fixtures are stored relative to the body, so moving the static body carries them along.
        // With a Rigidbody2D and an unchanged placement there is nothing to do.
        const GameObject& o = gameObject();
        Vec3 p = o.position();
        ownBody_->SetTransform({p.x, p.y}, o.eulerAngles().z * kDegToRad);
        world_->wakeAround(ownBody_);
    }
}

void Collider2D::build() {
    destroyFixtures();
    if (gone_ || !gameObject().scene()) return;
    world_ = PhysicsWorld::of(*gameObject().scene());
    world_->number(*this);
    const GameObject& o = gameObject();
    Rigidbody2D* rb = attachedRigidbody();
    b2Body* body = rb ? rb->body() : nullptr;
    // Without a body from the Rigidbody2D the collider stays without fixtures; it does not fall
    // back to a static body.
    if (rb && !body) return;
    const GameObject& bodyObject = rb ? rb->gameObject() : o;
    Vec2 bodyPos = bodyObject.position().xy();
    float bodyRot = bodyObject.eulerAngles().z;
    if (rb) {
        releaseOwnBody();
    } else if (ownBody_) {
        ownBody_->SetTransform({bodyPos.x, bodyPos.y}, bodyRot * kDegToRad);
        body = ownBody_;
    } else {
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position.Set(bodyPos.x, bodyPos.y);
        d.angle = bodyRot * kDegToRad;
        ownBody_ = body = world_->world().CreateBody(&d);
    }

    b2FixtureDef def;
    // Box2D asserts on negative values; code may set them after the file was checked.
    def.friction = std::max(0.0f, friction);
    def.restitution = bounciness;
    // Only solid colliders weigh: a gun's muzzle flash must not make the gun heavier.
    def.density = isTrigger ? 0.0f : std::max(0.0f, density);
    def.isSensor = isTrigger;
    def.filter.categoryBits = uint16_t(categoryBits);
    def.filter.maskBits = uint16_t(maskBits);
    def.filter.groupIndex = ignoreSiblings ? world_->groupFor(*rootOf(o)) : int16_t(0);
    // Lets code that holds a fixture find its collider. The stored type is Collider2D*, so it must
    // be cast back to exactly that.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    Placement place{&o, bodyPos, bodyRot, o.lossyScale()};
    FixtureSink sink(body, def, fixtures_);
    makeShapes(place, sink);

    body_ = body;
    rigidbody_ = rb;
    if (rb) {
        // destroyFixtures() took out the earlier entry, so rebuilding does not list this collider
        // twice.
        rb->colliders_.push_back(this);
        rb->refreshMass();
    }
    // A sleeping body would not notice a new fixture touching it.
    if (body->GetType() != b2_staticBody)
        body->SetAwake(true);
    else
        world_->wakeAround(body);
    rememberPlacement();
}

// Can be called repeatedly: the pointers are cleared at the end, and a second call finds nothing
// to do.
void Collider2D::destroyFixtures() {
    if (body_)
        for (b2Fixture* f : fixtures_)
            body_->DestroyFixture(f);
    fixtures_.clear();
    if (rigidbody_) {
        auto& list = rigidbody_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (!rigidbody_->gone_) rigidbody_->refreshMass();
    }
    body_ = nullptr;
    rigidbody_ = nullptr;
}

void Collider2D::releaseOwnBody() {
    if (!ownBody_) return;
    // DestroyBody frees the body's fixtures as well, so they are removed first to keep fixtures_
    // from pointing at freed memory.
    if (body_ == ownBody_) destroyFixtures();
    world_->world().DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

bool Collider2D::placementChanged() const {
    const GameObject& o = gameObject();
    Vec2 s = o.lossyScale();
    if (!near(s.x, builtScale_.x) || !near(s.y, builtScale_.y)) return true;
    // On the body's own object, or on a static body, position and rotation belong to the body
    // itself, so only scale can force a rebuild.
    if (!rigidbody_ || &rigidbody_->gameObject() == &o) return false;
    const GameObject& b = rigidbody_->gameObject();
    float br = b.eulerAngles().z;
    Vec2 rel = (o.position().xy() - b.position().xy()).rotated(-br);
    return !near(rel.x, builtPos_.x) || !near(rel.y, builtPos_.y) || !near(o.eulerAngles().z - br, builtRot_);
}

// Must use the same formulas as placementChanged(), or each move would look like a new placement.
void Collider2D::rememberPlacement() {
    const GameObject& o = gameObject();
    builtScale_ = o.lossyScale();
    builtPos_ = {};
    builtRot_ = 0;
    if (rigidbody_ && &rigidbody_->gameObject() != &o) {
        const GameObject& b = rigidbody_->gameObject();
        float br = b.eulerAngles().z;
        builtPos_ = (o.position().xy() - b.position().xy()).rotated(-br);
        builtRot_ = o.eulerAngles().z - br;
    }
}

} // namespace sb
