#pragma once
// On the gift panel: at the end of its closing animation, replaces the dead figure with a fresh one
// and pays out the gift. A gift still on show when the app quits or goes to the background, or the
// player leaves for the menu, is paid then, once: Next afterwards only brings the fresh figure.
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

    /// The panel shows: the gift drawn at this death is owed until paid.
    void onEnable() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onSceneLeave() override;

  private:
    /// Adds `plusGift` to the cash and stores it, unless this showing of the panel already did.
    void payGift();
    bool giftOwed_ = false;
};

} // namespace stickbox
