/*
 * Builds a Box2D revolute joint from the component's fields and takes it down again. Making goes
 * through create, from onEnable and refresh; removal goes through destroyJoint, which every other
 * path ends in. The first creation measures both local anchors and the reference angle, and later
 * ones reuse them until refresh clears configured_, so switching the hinge off and on keeps its
 * zero angle. While the joint exists, both Rigidbody2Ds list this hinge in joints_, and the two
 * sides must be kept in step.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

namespace {
// Looks on this object alone, not its parents, and takes the first match in component order,
// enabled or not.
Rigidbody2D* ownBodyOf(const GameObject& o) {
    for (Component* c : o.components())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) return rb;
    return nullptr;
}
void unlink(Rigidbody2D* rb, HingeJoint2D* j, std::vector<HingeJoint2D*>& list) {
    if (!rb) return;
    list.erase(std::remove(list.begin(), list.end(), j), list.end());
}
} // namespace

HingeJoint2D::~HingeJoint2D() {
    destroyJoint();
}

void HingeJoint2D::validate(std::vector<std::string>& problems) const {
    if (!ownBodyOf(gameObject())) problems.push_back("needs a Rigidbody2D on the same object");
    // Equal limits pass, and the order is not checked while limits are off.
    if (useLimits && lowerAngle > upperAngle)
        problems.push_back("lowerAngle (" + std::to_string(lowerAngle) + ") is above upperAngle (" +
                           std::to_string(upperAngle) + ")");
}

void HingeJoint2D::onEnable() {
    create();
}
void HingeJoint2D::onDisable() {
    destroyJoint();
}
void HingeJoint2D::onDestroy() {
    // Set before the removal so that create refuses from here on, whatever calls it.
    gone_ = true;
    destroyJoint();
}

void HingeJoint2D::refresh() {
    destroyJoint();
    // Forgetting the measured anchors and angle makes the present pose the new zero of the joint
    // angle.
    configured_ = false;
    lostConnected_ = false;
    if (isActiveAndEnabled()) create();
}

float HingeJoint2D::jointAngle() const {
    // Box2D gives body B's angle minus body A's minus the reference. Made with this body at 30
    // degrees and the other at 10, the reference is 20; turning this body to 75 then reads 75 - 10
    // - 20 = 45.
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::gap() const {
    return joint_ ? (joint_->GetAnchorB() - joint_->GetAnchorA()).Length() : 0.0f;
}

void HingeJoint2D::create() {
    // lostConnected_ has to be tested here: once the partner is destroyed connectedBody may read
    // as none, which below would mean the world's ground body.
    if (joint_ || gone_ || lostConnected_ || !gameObject().scene()) return;
    Rigidbody2D* own = ownBodyOf(gameObject());
    if (!own || own->gone_) return;
    b2Body* bodyOwn = own->body();
    Rigidbody2D* other = connectedBody.get();
    // Box2D asserts that a joint's two bodies differ, so a hinge connected to its own body makes
    // no joint.
    if (other && (other->gone_ || other == own)) return;
    world_ = PhysicsWorld::of(*gameObject().scene());
    // The connected body may sit on an object later in the scene that is not active yet: body()
    // makes it now.
    b2Body* bodyOther = other ? other->body() : world_->groundBody();
    if (!bodyOwn || !bodyOther) return;

    if (!configured_) {
        Vec2 pivot = gameObject().transformPoint(anchor);
        b2Vec2 w{pivot.x, pivot.y};
        b2Vec2 la = bodyOwn->GetLocalPoint(w);
        // Kept in body space, which knows position and rotation but no scale, so the object's
        // scale at this moment is already worked into the stored anchor.
        localAnchorOwn_ = {la.x, la.y};
        if (!autoConfigureConnectedAnchor) {
            // A given anchor may lie away from the pivot; the solver then pulls the two points
            // together once the joint exists.
            Vec2 c = other ? other->gameObject().transformPoint(connectedAnchor) : connectedAnchor;
            w.Set(c.x, c.y);
        } else {
            // w stays at the pivot here, so both anchors start on the same world point. Only the
            // public field is written back, in the connected object's space or, without one, as
            // the world position itself.
            connectedAnchor = other ? other->gameObject().inverseTransformPoint(pivot) : pivot;
        }
        b2Vec2 lb = bodyOther->GetLocalPoint(w);
        localAnchorOther_ = {lb.x, lb.y};
        referenceAngle_ = bodyOwn->GetAngle() - bodyOther->GetAngle();
        configured_ = true;
    }

    b2RevoluteJointDef d;
    // The connected body is A and this one B, which gives the angle its sign: turning this body
    // counterclockwise raises it. The reference angle above is taken in the same order.
    d.bodyA = bodyOther;
    d.bodyB = bodyOwn;
    d.localAnchorA.Set(localAnchorOther_.x, localAnchorOther_.y);
    d.localAnchorB.Set(localAnchorOwn_.x, localAnchorOwn_.y);
    d.referenceAngle = referenceAngle_;
    d.enableLimit = useLimits;
    // Reversed limits are put in order: 30 and -10 become -10 to 30.
    d.lowerAngle = std::min(lowerAngle, upperAngle) * kDegToRad;
    d.upperAngle = std::max(lowerAngle, upperAngle) * kDegToRad;
    // A motor told to hold speed 0 acts as friction: it resists turning with at most this torque
    // and yields to more.
    d.enableMotor = friction > 0;
    d.maxMotorTorque = friction;
    d.motorSpeed = 0;
    d.collideConnected = enableCollision;
    joint_ = world_->world().CreateJoint(&d);
    own_ = own;
    other_ = other;
    // Each body needs to know its hinges; destroyJoint takes these entries out again.
    own->joints_.push_back(this);
    if (other) other->joints_.push_back(this);
}

// Can be called repeatedly, since each pointer is cleared after use. It leaves configured_ alone,
// so a later create restores the same anchors and zero angle.
void HingeJoint2D::destroyJoint() {
    if (joint_) {
        world_->world().DestroyJoint(joint_);
        joint_ = nullptr;
    }
    if (own_) unlink(own_, this, own_->joints_);
    if (other_) unlink(other_, this, other_->joints_);
    own_ = other_ = nullptr;
}

void HingeJoint2D::bodyGone(Rigidbody2D* rb) {
    // A part whose partner is gone falls free; it is not pinned to the world instead.
    if (rb == other_ && rb != own_) lostConnected_ = true;
    // Comes after the test above because it clears own_ and other_.
    destroyJoint();
}

} // namespace sb

void sb::HingeJoint2D::reflect(TypeBuilder<HingeJoint2D>& t) {
    t.field("connectedBody", &HingeJoint2D::connectedBody)
        .field("anchor", &HingeJoint2D::anchor)
        .range(-kMaxShapeSize, kMaxShapeSize)
        .field("connectedAnchor", &HingeJoint2D::connectedAnchor)
        .range(-kMaxShapeSize, kMaxShapeSize)
        .field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor)
        .field("useLimits", &HingeJoint2D::useLimits)
        .field("lowerAngle", &HingeJoint2D::lowerAngle)
        .field("upperAngle", &HingeJoint2D::upperAngle)
        .field("friction", &HingeJoint2D::friction)
        .range(0, kMaxFileNumber)
        .field("enableCollision", &HingeJoint2D::enableCollision);
}
