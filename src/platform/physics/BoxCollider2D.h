#pragma once
// A box: `size` in the object's local units, centred on `offset`.
#include "platform/physics/Collider2D.h"

namespace sb {

class BoxCollider2D : public Collider2D {
  public:
    /// Declares the reflected fields (scene files, clones, state dumps).
    static void reflect(TypeBuilder<BoxCollider2D>& t);
    Vec2 size{1, 1};

  protected:
    void makeShapes(const Placement& place, ShapeSink& sink) const override;
};

} // namespace sb
