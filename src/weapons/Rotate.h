#pragma once
// Keeps its object turning about the vertical axis at 100 degrees per second; hurts nobody.
#include "platform/engine/Component.h"

namespace stickbox {

class Rotate : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Rotate>& t);

    /// Degrees per second about y, whatever the frame rate.
    static constexpr float kSpeed = 100;

    void start() override;
    void update(float dt) override;

  private:
    /// The orientation written back every frame: x and z as at the start, y advancing.
    sb::Vec3 angle;
};

} // namespace stickbox
