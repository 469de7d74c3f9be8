#pragma once
// On the gift panel: at the end of its closing animation, replaces the dead figure with a fresh one
// and pays out the gift.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace stickbox {

class AnimEnd : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<AnimEnd>& t);
    /// Animation event handler; the message is ignored.
    void AnimationEnd(std::string message);
    void validate(std::vector<std::string>& problems) const override;
};

} // namespace stickbox
