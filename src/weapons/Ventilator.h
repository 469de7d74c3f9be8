#pragma once
// A fan: its object turns 25 degrees every frame, and any figure part tagged "stick" that touches
// it loses the figure 20 health and is blown sideways, away from the fan's centre line.
#include "figure/Hits.h"
#include "platform/engine/Component.h"

namespace stickbox {

class Ventilator : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Ventilator>& t);

    /// Degrees per frame, counter-clockwise; a fixed step, not scaled by the frame time.
    static constexpr float kTurnPerFrame = 25;
    static constexpr int kMinus = hits::kFan;
    /// The sideways push, in the physics engine's force units over one step, whatever the distance.
    static constexpr float kPush = 30000;

    void update(float dt) override;
    void onContactBegin(const sb::Contact& c) override;
    void validate(std::vector<std::string>& problems) const override;
};

} // namespace stickbox
