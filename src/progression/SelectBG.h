#pragma once
// A background button: once unlocked, a tap shows its background picture and stores the choice.
#include "platform/engine/Component.h"

namespace stickbox {

class SelectBG : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SelectBG>& t);

    /// The unlock value while the button's key (its object's name) is not stored: 1 free, 0 locked.
    int freeItem = 0;
    /// The background, counted from 1 (Display.bgSprite element skinNum - 1).
    int skinNum = 1;

    void OnClickCreateItem();
};

} // namespace stickbox
