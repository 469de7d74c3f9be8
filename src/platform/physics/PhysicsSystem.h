#pragma once
// The physics engine area: gives every scene a PhysicsWorld and runs its fixed steps each frame.
#include "platform/engine/Engine.h"

namespace sb {

class PhysicsSystem : public Subsystem {
  public:
    void sceneCreated(Scene& scene) override;
    /// Adds the frame's time to the scene's world and runs the fixed 1/60 s steps it pays for (at
    /// most five), each followed by its events.
    void physics(Scene& scene, float dt) override;
};

} // namespace sb
