/*
 * Adds the body, the four collider shapes and the hinge to the registry the caller passes in, each
 * under a string spelled like its class; a new physics component needs its own line here.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/engine/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

void registerPhysicsComponents(Registry& r) {
    r.add<Rigidbody2D>("Rigidbody2D");
    r.add<BoxCollider2D>("BoxCollider2D");
    r.add<CircleCollider2D>("CircleCollider2D");
    r.add<CapsuleCollider2D>("CapsuleCollider2D");
    r.add<PolygonCollider2D>("PolygonCollider2D");
    r.add<HingeJoint2D>("HingeJoint2D");
}

} // namespace sb
