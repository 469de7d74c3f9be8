#pragma once

namespace sb {
/// Registers the physics components (Rigidbody2D, the four colliders, HingeJoint2D) with every
/// reflected field. Idempotent.
void registerPhysicsComponents();
} // namespace sb
