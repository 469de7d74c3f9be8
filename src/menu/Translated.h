#pragma once
// A UIText whose words come from the text table in the stored language (set each time it is shown,
// and again when the settings screen changes the language).
#include <string>

#include "platform/engine/Component.h"

namespace stickbox {

class Translated : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Translated>& t);
    /// The row of the text table.
    std::string key;
    /// The row is `key` followed by the parent object's name: an inventory slot's name is its
    /// unlock key and names its item ("name." + "slotPistol").
    bool parentName = false;

    void onEnable() override { apply(); }
    /// Shows the row in the stored language on the UIText of this object.
    void apply();
    void validate(std::vector<std::string>& problems) const override;
};

} // namespace stickbox
