/*
 * Ties a component to one Box2D body: settings live in the members and are copied to the body
 * whenever it exists. body() creates it on first need, so a joint or a setter may call for it
 * before onEnable() does. Disabling keeps the body but takes it out of the simulation; onDestroy()
 * or the destructor frees it. Transform changes made by code flow to the body through
 * syncFromObject(), while moves and drags are only queued for the PhysicsWorld.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace sb {

namespace {

b2BodyType toBox2D(BodyType t) {
    switch (t) {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

/// Active in hierarchy once activation has spread down to it: during a scene load or a clone,
/// objects further down the list are not marked active yet, but a joint may already need their body.
bool willBeActive(const Component& c) {
    if (!c.enabled()) return false;
    const GameObject* o = &c.gameObject();
    if (!o->scene()) return false;
    for (; o; o = o->parent())
        if (!o->activeSelf() || o->destroyPending()) return false;
    return true;
}

} // namespace

Rigidbody2D::~Rigidbody2D() {
    destroyBody();
}

// onDestroy() sets gone_ before tearing down, so a late call to body() cannot bring a new one to
// life.
bool Rigidbody2D::canHaveBody() const {
    return !gone_ && gameObject().scene() != nullptr;
}

// May return null, so callers check. The const getters read body_ directly and fall back to the
// object or the stored settings: reading never creates a body.
b2Body* Rigidbody2D::body() {
    if (!body_ && canHaveBody()) createBody();
    return body_;
}

void Rigidbody2D::createBody() {
    GameObject& o = gameObject();
    world_ = PhysicsWorld::of(*o.scene());
    Vec3 p = o.position();
    b2BodyDef d;
    d.type = toBox2D(bodyType_);
    d.position.Set(p.x, p.y);
    d.angle = o.eulerAngles().z * kDegToRad;
    d.linearDamping = linearDamping_;
    d.angularDamping = angularDamping_;
    d.gravityScale = gravityScale_;
    d.bullet = bullet_;
    d.fixedRotation = fixedRotation_;
    d.enabled = willBeActive(*this);
    // PhysicsWorld::settle() casts this back to Rigidbody2D, so it must point at this component
    // for as long as the body lives.
    d.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world().CreateBody(&d);
    // Counts the ancestors that have a Rigidbody2D: with one on the parent and one on the
    // grandparent, the depth is 2.
    depth_ = 0;
    for (GameObject* a = o.parent(); a; a = a->parent())
        if (a->getComponent<Rigidbody2D>()) ++depth_;
    syncedAwake_ = false;
    world_->bodyCreated(this);
    refreshMass();
    // Colliders below that sat on a parent's body or on their own static body now belong here.
    for (Collider2D* c : o.getComponentsInChildren<Collider2D>())
        if (c->hasFixtures() && c->rigidbody_ != this && c->attachedRigidbody() == this) c->build();
}

void Rigidbody2D::destroyBody() {
    if (!body_) return;
    world_->endDrag(this);
    // Joints and fixtures first, so their components never hold what Box2D freed.
    std::vector<HingeJoint2D*> joints = joints_;
    // Loops over a copy, as the one for colliders does, so it stays valid if the calls change the
    // member lists.
    for (HingeJoint2D* j : joints)
        j->bodyGone(this);
    std::vector<Collider2D*> cols = colliders_;
    for (Collider2D* c : cols)
        c->destroyFixtures();
    world_->bodyDestroyed(this);
    world_->world().DestroyBody(body_);
    // Cleared before the colliders rebuild, so that body() cannot hand them the freed body.
    body_ = nullptr;
    // Colliders left behind move to the next body up, or to a static body of their own.
    for (Collider2D* c : cols)
        if (!c->gone_ && c->isActiveAndEnabled() && !c->gameObject().destroyPending()) c->build();
}

// Box2D recomputes mass from the shapes' densities, which drops a mass set by hand. This puts
// mass_ back, so it must run after whatever makes Box2D recompute.
void Rigidbody2D::refreshMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    // Triggers have no density (see Collider2D::build), so only solid colliders count here. A moving
    // body without area (no colliders yet, or triggers only) still weighs something, else Box2D
    // would never let it fall.
    if (mass_ <= 0 && md.mass > 0) return;
    const float kg = mass_ > 0 ? mass_ : 1.0f;
    float c2 = b2Dot(md.center, md.center);
    // Box2D gives the inertia about the body's origin; only the part about the centre of mass
    // scales with mass. Mass 2, inertia 3 and a centre 1 away leave 3 - 2 * 1 = 1. For a mass_ of
    // 4 that becomes 2, and moving it back to the origin gives 2 + 4 * 1 = 6.
    float centreI = md.I - md.mass * c2;
    if (md.mass > 0 && centreI > 0) {
        centreI *= kg / md.mass;
    } else {
        // No shape to take the inertia from: behave like a unit box of this mass.
        md.center.SetZero();
        c2 = 0;
        // A box of sides 1 has inertia m * (1 + 1) / 12, so 3 kg gives 0.5.
        centreI = kg / 6.0f;
    }
    md.mass = kg;
    md.I = centreI + kg * c2;
    body_->SetMassData(&md);
}

void Rigidbody2D::syncFromObject() {
    if (!body_) return;
    const GameObject& o = gameObject();
    Vec3 p = o.position();
    float a = o.eulerAngles().z * kDegToRad;
    if (!std::isfinite(a) || !finiteOrLogged("a transform set by code", p.xy())) return;
    const b2Vec2& bp = body_->GetPosition();
    // An unchanged pose skips SetTransform and the collision bookkeeping that comes with it.
    if (bp.x != p.x || bp.y != p.y || body_->GetAngle() != a) body_->SetTransform({p.x, p.y}, a);
}

void Rigidbody2D::onEnable() {
    if (!body()) return;
    if (!body_->IsEnabled()) body_->SetEnabled(true);
    // The object may have been moved while inactive (no transform events then).
    syncFromObject();
    body_->SetAwake(bodyType_ != BodyType::Static);
}

// The body keeps its fixtures and velocity while disabled, ready for onEnable().
void Rigidbody2D::onDisable() {
    if (body_ && !gone_) body_->SetEnabled(false);
}

void Rigidbody2D::onDestroy() {
    gone_ = true;
    destroyBody();
}

void Rigidbody2D::onTransformChanged() {
    if (!body_) return;
    syncFromObject();
    if (bodyType_ != BodyType::Static)
        body_->SetAwake(true);
    else
        world_->wakeAround(body_);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return gameObject().position().xy();
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : gameObject().eulerAngles().z;
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!finiteOrLogged("setVelocity", v)) return;
    if (b2Body* b = body()) {
        b->SetLinearVelocity({v.x, v.y});
        // Box2D wakes a body by itself only for a velocity other than zero; this covers zero too.
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!finiteOrLogged("setAngularVelocity", {degreesPerSecond, 0})) return;
    if (b2Body* b = body()) {
        b->SetAngularVelocity(degreesPerSecond * kDegToRad);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

void Rigidbody2D::addForce(Vec2 force) {
    if (!finiteOrLogged("addForce", force)) return;
    b2Body* b = body();
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ApplyForceToCenter({force.x, force.y}, true);
    // Remembered so movePosition can allow for it in the same step.
    uint64_t next = world_->stepCount() + 1;
    // Forces add up only towards one coming step. With stepCount() at 41, calls are tagged 42 and
    // summed; once it reads 42, the next call is tagged 43 and starts from zero.
    if (forceStep_ != next) {
        pendingForce_ = {};
        forceStep_ = next;
    }
    pendingForce_ += force;
}

// Nothing moves here: the target is stored and the body queued. A later call before the queue is
// handled overwrites the target, so the last one wins.
void Rigidbody2D::movePosition(Vec2 target) {
    if (!finiteOrLogged("movePosition", target)) return;
    if (!body()) return;
    moveTarget_ = target;
    world_->queueMove(this);
}

// Only dynamic bodies are dragged; kinematic and static ones take the target as a plain
// movePosition().
void Rigidbody2D::dragTo(Vec2 target) {
    if (!finiteOrLogged("dragTo", target)) return;
    b2Body* b = body();
    if (!b) return;
    if (b->GetType() != b2_dynamicBody) {
        movePosition(target);
        return;
    }
    dragTarget_ = target;
    world_->queueDrag(this);
}

// With a body this is the mass in effect; without one it is the setting, which may be 0 although a
// dynamic body would end up weighing something.
float Rigidbody2D::getMass() const {
    if (!body_) return mass_;
    return body_->GetMass();
}

// Gate for vectors and numbers from outside (a single number comes as x with y 0). A NaN let into
// the solver would spread to the bodies it touches.
bool Rigidbody2D::finiteOrLogged(const char* what, Vec2 v) const {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    gameObject().context().log.error(gameObject().path(), " Rigidbody2D: ", what, " with (", v.x, ", ", v.y,
                                     ") is not finite; the body is left as it was");
    return false;
}

void Rigidbody2D::setBodyType(BodyType t) {
    bodyType_ = t;
    if (!body_) return;
    body_->SetType(toBox2D(t));
    // SetType recomputes the mass from the shapes, so mass_ has to be applied again.
    refreshMass();
}

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // Box2D does not wake a body when its gravity scale changes; asleep, it would ignore the
        // new value.
        body_->SetAwake(bodyType_ != BodyType::Static);
    }
}

// Without a body the value just waits in mass_ until createBody() applies it. A value of 0 or less
// takes the mass from the shapes.
void Rigidbody2D::setMass(float kg) {
    mass_ = kg;
    refreshMass();
}

void Rigidbody2D::setLinearDamping(float perSecond) {
    linearDamping_ = perSecond;
    if (body_) body_->SetLinearDamping(perSecond);
}

void Rigidbody2D::setAngularDamping(float perSecond) {
    angularDamping_ = perSecond;
    if (body_) body_->SetAngularDamping(perSecond);
}

void Rigidbody2D::setBullet(bool b) {
    bullet_ = b;
    if (body_) body_->SetBullet(b);
}

void Rigidbody2D::setFixedRotation(bool f) {
    fixedRotation_ = f;
    if (!body_) return;
    body_->SetFixedRotation(f);
    // SetFixedRotation also recomputes the mass from the shapes.
    refreshMass();
}

} // namespace sb

void sb::Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
    // The fields are bound to the members, not the setters; createBody() is what carries loaded
    // values into Box2D.
    t.enumField("bodyType", &Rigidbody2D::bodyType_, {"dynamic", "kinematic", "static"})
        .field("mass", &Rigidbody2D::mass_)
        .range(0, kMaxFileNumber)
        .field("gravityScale", &Rigidbody2D::gravityScale_)
        .range(-kMaxShapeSize, kMaxShapeSize)
        .field("linearDamping", &Rigidbody2D::linearDamping_)
        .range(0, kMaxShapeSize)
        .field("angularDamping", &Rigidbody2D::angularDamping_)
        .range(0, kMaxShapeSize)
        .field("bullet", &Rigidbody2D::bullet_)
        .field("fixedRotation", &Rigidbody2D::fixedRotation_);
}
