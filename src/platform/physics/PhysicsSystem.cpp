/*
 * Passes scene creation and frame time on to the scene's PhysicsWorld, which of() creates on first
 * use.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/PhysicsWorld.h"

namespace sb {

void PhysicsSystem::sceneCreated(Scene& scene) {
    PhysicsWorld::of(scene);
}

void PhysicsSystem::physics(Scene& scene, float dt) {
    PhysicsWorld::of(scene)->advance(dt);
}

} // namespace sb
