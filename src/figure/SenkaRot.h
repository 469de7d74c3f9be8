#pragma once
// Turns its object clockwise in the screen plane, 0.3 degrees per frame.
#include "platform/engine/Component.h"

namespace stickbox {

class SenkaRot : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SenkaRot>& t);
    void update(float dt) override;
};

} // namespace stickbox
