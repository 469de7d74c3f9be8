#pragma once
// The toolbar's recall button: brings the figure back, standing, to the middle of the scene when it
// was thrown out of sight or lies tangled. It stays the same figure: health, bruises, armor and a
// pending gift are untouched.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace stickbox {

class Recall : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Recall>& t);

    /// Where the figure stands after a recall, as when play begins (world units).
    static constexpr sb::Vec3 home{0, -1.5f, 0};

    /// Puts every body part back in the figure template's standing pose at `home`, upright and at
    /// rest. Does nothing while there is no figure.
    void OnClickRecall();
};

} // namespace stickbox
