#pragma once
// The boxing glove: while held it turns toward the figure's body and flips upright on the left.
// It has no hit of its own; its solid collider does the punching through the physics.
#include "platform/engine/Component.h"

namespace stickbox {

class Glove : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Glove>& t);

    void update(float dt) override;

  private:
    float rot_z = 0;
    sb::Vec3 diff;
};

} // namespace stickbox
