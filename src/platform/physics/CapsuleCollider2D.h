#pragma once
// A capsule (a box with round ends) of `size`, lying along `direction`. When the length is not more
// than the width it is a circle.
#include "platform/physics/Collider2D.h"

namespace sb {

enum class CapsuleDirection : int { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2D {
  public:
    /// Declares the reflected fields (scene files, clones, state dumps).
    static void reflect(TypeBuilder<CapsuleCollider2D>& t);
    Vec2 size{0.5f, 1};
    CapsuleDirection direction = CapsuleDirection::Vertical;

  protected:
    void makeShapes(const Placement& place, ShapeSink& sink) const override;
};

} // namespace sb
