#pragma once
// A circle of `radius` around `offset`; the radius scales with the larger of the object's world
// scale components.
#include "platform/physics/Collider2D.h"

namespace sb {

class CircleCollider2D : public Collider2D {
  public:
    /// Declares the reflected fields (scene files, clones, state dumps).
    static void reflect(TypeBuilder<CircleCollider2D>& t);
    float radius = 0.5f;

  protected:
    void makeShapes(const Placement& place, ShapeSink& sink) const override;
};

} // namespace sb
