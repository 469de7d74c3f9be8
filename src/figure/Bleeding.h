#pragma once
// Sprays blood from the figure when a hit gets through: it watches the figure's health, so the
// damage rules stay in Stick alone. The spray comes out where the finger punched, or from the body
// when the hit came from elsewhere. The config setting "blood" (false) turns it off.
#include "game/GameComponents.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace stickbox {

class Bleeding : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Bleeding>& t);
    /// The spray template (a "blood" object with the blood component and droplets).
    sb::ObjectRef spray;
    /// Seconds after a press on the figure during which a hit counts as that press's punch.
    float pressWindow = 0.4f;

    void start() override;
    void update(float dt) override;

  private:
    void bleedAt(sb::Vec2 point);

    int lastHealth = 100;
    sb::Vec2 pressPoint;
    float pressTime = -1000;
};

} // namespace stickbox
