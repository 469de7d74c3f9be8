#pragma once

namespace sb {
class Registry;
/// Registers the physics components (Rigidbody2D, the four colliders, HingeJoint2D) with every
/// reflected field. Idempotent.
void registerPhysicsComponents(Registry& r);
} // namespace sb
