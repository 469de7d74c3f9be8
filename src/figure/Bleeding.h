#pragma once
// Sprays blood from the figure when a hit gets through: it watches the figure's health, so the
// damage rules stay in Stick alone. The spray comes out where the hit landed when its caller said
// where (a punch does), or from the body otherwise. The config setting "blood" (false) turns it off.
#include <string>
#include <vector>

#include "figure/Stick.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace stickbox {

class Bleeding : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Bleeding>& t);
    /// The spray template (a "blood" object with the blood component and droplets).
    sb::ObjectRef spray;

    void start() override;
    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    void bleedAt(sb::Vec2 point);

    int lastHealth = Stick::kFullHealth;
};

} // namespace stickbox
