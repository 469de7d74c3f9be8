#pragma once
// What an item's own behaviour may ask of the hand that drags things about: whether the pointer
// holds it now. The hand (manipulation's StickPress) answers; it stands above the items, so they
// ask here instead of including it.
#include "platform/engine/GameObject.h"

namespace stickbox {

class Holdable {
  public:
    /// Held by the pointer right now.
    virtual bool held() const = 0;
    /// What answers for `item` (the hand's hold on it), or nullptr when nothing can hold it.
    static const Holdable* of(const sb::GameObject& item) { return item.getComponent<const Holdable>(); }

  protected:
    ~Holdable() = default;
};

} // namespace stickbox
