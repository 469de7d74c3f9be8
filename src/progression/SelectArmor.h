#pragma once
// An armor button: once unlocked, a tap dresses the figure in its skin and stores the choice.
#include "platform/engine/Component.h"

namespace stickbox {

class SelectArmor : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SelectArmor>& t);

    /// The unlock value while the button's key (its object's name) is not stored: 1 free, 0 locked.
    int freeItem = 0;
    /// The armor skin: 0 none, 1 and up a skin of Display.skins.
    int skinNum = 0;

    void OnClickCreateItem();
};

} // namespace stickbox
