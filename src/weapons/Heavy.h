#pragma once
// A heavy item (anvil, bowling ball...) that hurts a figure part it strikes while it spins fast,
// with the punch sound, and knocks the part away.
#include "platform/engine/Component.h"

namespace stickbox {

class Heavy : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Heavy>& t);
    /// Health points one blow takes off.
    int minus = 0;

    /// Spin above this (degrees/s, either way) makes a blow; at exactly this it does nothing.
    static constexpr float kMinSpin = 550;
    /// The push on the struck part, in the physics engine's force units over one step.
    static constexpr float kPush = 17000;

    void onContactBegin(const sb::Contact& c) override;
    void validate(std::vector<std::string>& problems) const override;
};

} // namespace stickbox
