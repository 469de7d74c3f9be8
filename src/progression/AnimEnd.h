#pragma once
// On the gift panel: at the end of its closing animation, replaces the dead figure with a fresh one
// and pays out the gift.
#include <string>

#include "platform/engine/Component.h"

namespace stickbox {

class AnimEnd : public sb::Component {
  public:
    /// Animation event handler; the message is ignored.
    void AnimationEnd(std::string message);
};

} // namespace stickbox
