#pragma once
// The molotov bottle: when it strikes a figure part fast enough it shatters and sets four to six
// flames (Display.fireEffect) around the point of impact, and is gone two seconds later.
#include "platform/engine/Component.h"

namespace stickbox {

class Molotov : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Molotov>& t);
    /// Speed (units/s) that a strike must pass, sideways (rounded) or vertically.
    static constexpr float kBreakSpeed = 8;
    /// Flames per bottle: a draw from kFlamesLo to kFlamesHi - 1 before each flame ends the row.
    static constexpr int kFlamesLo = 4;
    static constexpr int kFlamesHi = 7;
    /// Seconds the broken bottle stays before it is removed.
    static constexpr float kRemoveAfter = 2;
    /// Above the contact point, higher than any flame's spot (they lie at most a unit above it).
    static constexpr float kAboveFlames = 1.5f;
    /// Children hidden when it breaks.
    static constexpr int kHiddenChildren[] = {0, 1};

    void onContactBegin(const sb::Contact& c) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    void shatter();
    void setFlames(sb::Vec2 p);
    /// Where a flame drawn at `spot` burns: the spot itself, or, when the spot lies inside solid
    /// ground, on the ground's surface above it, its trigger of `radius` standing on it.
    sb::Vec2 flameSpot(sb::Vec2 contact, sb::Vec2 spot, float radius);
};

} // namespace stickbox
