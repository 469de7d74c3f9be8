#include "platform/physics/PhysicsComponents.h"

#include "platform/engine/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

namespace {
/// The fields every collider shares, registered on each concrete type.
template <class T> TypeBuilder<T>& colliderFields(TypeBuilder<T>& b) {
    return b.template field<Vec2>("offset", &Collider2D::offset)
        .template field<bool>("isTrigger", &Collider2D::isTrigger)
        .template field<float>("friction", &Collider2D::friction)
        .template field<float>("bounciness", &Collider2D::bounciness)
        .template field<float>("density", &Collider2D::density)
        .template field<int>("categoryBits", &Collider2D::categoryBits)
        .template field<int>("maskBits", &Collider2D::maskBits)
        .template field<bool>("ignoreSiblings", &Collider2D::ignoreSiblings);
}
} // namespace

void registerPhysicsComponents() {
    Registry& r = registry();
    r.add<Rigidbody2D>("Rigidbody2D")
        .enumField("bodyType", &Rigidbody2D::bodyType, {"dynamic", "kinematic", "static"})
        .field("mass", &Rigidbody2D::mass)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("linearDamping", &Rigidbody2D::linearDamping)
        .field("angularDamping", &Rigidbody2D::angularDamping)
        .field("bullet", &Rigidbody2D::bullet)
        .field("fixedRotation", &Rigidbody2D::fixedRotation);

    auto box = r.add<BoxCollider2D>("BoxCollider2D");
    colliderFields(box).field("size", &BoxCollider2D::size);
    auto circle = r.add<CircleCollider2D>("CircleCollider2D");
    colliderFields(circle).field("radius", &CircleCollider2D::radius);
    auto capsule = r.add<CapsuleCollider2D>("CapsuleCollider2D");
    colliderFields(capsule)
        .field("size", &CapsuleCollider2D::size)
        .enumField("direction", &CapsuleCollider2D::direction, {"vertical", "horizontal"});
    auto polygon = r.add<PolygonCollider2D>("PolygonCollider2D");
    colliderFields(polygon).field("points", &PolygonCollider2D::points);

    r.add<HingeJoint2D>("HingeJoint2D")
        .field("connectedBody", &HingeJoint2D::connectedBody)
        .field("anchor", &HingeJoint2D::anchor)
        .field("connectedAnchor", &HingeJoint2D::connectedAnchor)
        .field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor)
        .field("useLimits", &HingeJoint2D::useLimits)
        .field("lowerAngle", &HingeJoint2D::lowerAngle)
        .field("upperAngle", &HingeJoint2D::upperAngle)
        .field("friction", &HingeJoint2D::friction)
        .field("enableCollision", &HingeJoint2D::enableCollision);
}

} // namespace sb
