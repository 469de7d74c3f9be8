#pragma once
// Pictures that appear suddenly in the middle of play (the blast) are rasterised the first time
// they are drawn, which costs a few milliseconds each on the very frame that is already the
// heaviest. A WarmUp object holds invisible copies of them (colour alpha 0, at the size they will
// be shown), lets the first frames of the scene draw them, then switches itself off.
#include "platform/engine/Component.h"

namespace stickbox {

class WarmUp : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<WarmUp>& t);

    /// Frames drawn before the object switches itself off.
    int frames = 1;

    void update(float dt) override;

  private:
    int seen_ = 0;
};

} // namespace stickbox
