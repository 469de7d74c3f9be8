#pragma once
// An inventory slot: a tap spawns the slot's item at the world origin, once the item is unlocked.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace stickbox {

class CreateInstance : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<CreateInstance>& t);

    /// The item template this slot spawns; none on a slot still waiting for its item.
    sb::ObjectRef realItem;
    /// The unlock value while the slot's key (its object's name) is not stored: 1 free, 0 locked.
    int freeItem = 0;

    /// Spawns one item into Display.globalList if the slot is unlocked; a locked slot does nothing.
    void OnClickCreateItem();
};

} // namespace stickbox
