/*
 * Emits one circle in body space, so an unevenly scaled object gets a bigger circle and not an
 * ellipse.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/engine/Registry.h"

namespace sb {

void CircleCollider2D::makeShapes(const Placement& place, ShapeSink& sink) const {
    sink.circle(place.toBody(offset), radius * place.radiusScale());
}

} // namespace sb

void sb::CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) {
    reflectShared(t).field("radius", &CircleCollider2D::radius).positive(kMaxShapeSize);
}
