#pragma once
// A UIText whose words come from the text table in the stored language (set on start and again
// whenever the settings screen changes the language).
#include <string>

#include "platform/engine/Component.h"

namespace stickbox {

class Translated : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Translated>& t);
    /// The row of the text table.
    std::string key;

    void start() override { apply(); }
    /// Shows the row in the stored language on the UIText of this object.
    void apply();
    void validate(std::vector<std::string>& problems) const override;
};

} // namespace stickbox
