#pragma once
// Turns its object clockwise in the screen plane, 0.3 degrees per frame.
#include "platform/engine/Component.h"

namespace stickbox {

class SenkaRot : public sb::Component {
  public:
    void update(float dt) override;
};

} // namespace stickbox
