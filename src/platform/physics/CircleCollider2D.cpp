#include "platform/physics/CircleCollider2D.h"

namespace sb {

void CircleCollider2D::makeShapes(const Placement& place, ShapeSink& sink) const {
    sink.circle(place.toBody(offset), radius * place.radiusScale());
}

} // namespace sb
