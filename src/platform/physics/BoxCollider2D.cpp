#include "platform/physics/BoxCollider2D.h"

#include "platform/engine/Registry.h"

namespace sb {

void BoxCollider2D::makeShapes(const Placement& place, ShapeSink& sink) const {
    Vec2 h = size * 0.5f;
    // Corners go through the object's full transform, so rotation, scale and mirroring all apply.
    Vec2 pts[4] = {place.toBody(offset + Vec2{-h.x, -h.y}), place.toBody(offset + Vec2{h.x, -h.y}),
                   place.toBody(offset + Vec2{h.x, h.y}), place.toBody(offset + Vec2{-h.x, h.y})};
    sink.polygon(pts, 4);
}

} // namespace sb

void sb::BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
    reflectShared(t).field("size", &BoxCollider2D::size).positive(kMaxShapeSize);
}
