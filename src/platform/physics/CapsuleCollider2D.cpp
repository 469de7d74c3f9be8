#include "platform/physics/CapsuleCollider2D.h"

#include "platform/engine/Registry.h"

#include <cmath>

namespace sb {

void CapsuleCollider2D::makeShapes(const Placement& place, ShapeSink& sink) const {
    // Work in scaled units along the capsule's axis, then map back to local units so the
    // object's rotation and mirroring apply through the placement.
    const bool vertical = direction == CapsuleDirection::Vertical;
    float sAcross = std::fabs(vertical ? place.scale.x : place.scale.y);
    float sAlong = std::fabs(vertical ? place.scale.y : place.scale.x);
    if (sAcross <= 0 || sAlong <= 0) return;
    float width = std::fabs(vertical ? size.x : size.y) * sAcross;
    float length = std::fabs(vertical ? size.y : size.x) * sAlong;
    float r = width * 0.5f;
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 across = vertical ? Vec2{1, 0} : Vec2{0, 1};
    if (length <= width) {
        sink.circle(place.toBody(offset), r);
        return;
    }
    float half = (length - width) * 0.5f; // half the straight part, scaled units
    Vec2 a = axis * (half / sAlong), c = across * (r / sAcross);
    Vec2 pts[4] = {place.toBody(offset - a - c), place.toBody(offset - a + c), place.toBody(offset + a + c),
                   place.toBody(offset + a - c)};
    sink.polygon(pts, 4);
    sink.circle(place.toBody(offset + a), r);
    sink.circle(place.toBody(offset - a), r);
}

} // namespace sb

void sb::CapsuleCollider2D::reflect(TypeBuilder<CapsuleCollider2D>& t) {
    reflectShared(t)
        .field("size", &CapsuleCollider2D::size)
        .positive(kMaxShapeSize)
        .enumField("direction", &CapsuleCollider2D::direction, {"vertical", "horizontal"});
}
