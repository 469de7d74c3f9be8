#pragma once
// A polygon from `points` ([[x, y], ...] in the object's local units, around `offset`). Convex
// polygons of up to 8 points are one shape; others (concave, or more points) are cut into
// triangles. The outline must not cross itself.
#include "platform/engine/Registry.h"
#include "platform/physics/Collider2D.h"

namespace sb {

class PolygonCollider2D : public Collider2D {
  public:
    /// Declares the reflected fields (scene files, clones, state dumps).
    static void reflect(TypeBuilder<PolygonCollider2D>& t);
    JsonValue points;

    /// Sets the outline from code.
    void setPoints(const std::vector<Vec2>& pts);
    /// The outline as read from `points` (empty when malformed).
    std::vector<Vec2> outline() const;

    void validate(std::vector<std::string>& problems) const override;

  protected:
    void makeShapes(const Placement& place, ShapeSink& sink) const override;
};

} // namespace sb
