#pragma once
// A solid surface (brick wall, steel plate) that hurts a figure part hitting it fast, with the
// punch sound, and throws the part back.
#include "figure/Hits.h"
#include "platform/engine/Component.h"

namespace stickbox {

class Wall : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Wall>& t);

    /// A part moving faster than this sideways (units/s, either way) is hurt; exactly this is not.
    static constexpr float kMinSpeedX = 6;
    /// Or faster than this up or down.
    static constexpr float kMinSpeedY = 8;
    static constexpr int kMinus = hits::kWall;
    /// The push on the part, in the physics engine's force units over one step.
    static constexpr float kPush = 20000;

    void onContactBegin(const sb::Contact& c) override;
    void validate(std::vector<std::string>& problems) const override;
};

} // namespace stickbox
