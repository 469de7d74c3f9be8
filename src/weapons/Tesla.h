#pragma once
// The tesla coil: every figure part that enters its zone (a trigger on the coil) is shocked for 10,
// thrown sideways away from the coil and lit by short-lived arcs at the coil's top and on the part.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace stickbox {

class Tesla : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Tesla>& t);

    void onOverlapBegin(sb::Collider2D& other) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    /// One arc clone at `at`, turned at random, with a random sprite, gone after 0.1 to 0.2 s.
    void arc(sb::Vec2 at);
    /// The bolt from the coil's ball to the part: the arc sprite stretched along the gap.
    void bolt(sb::Vec2 from, sb::Vec2 to);
};

} // namespace stickbox
