#include "weapons/Wall.h"

#include <cmath>

#include "figure/Stick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Collider2D.h"
#include "weapons/ImpactHit.h"

namespace stickbox {

using namespace sb;

void Wall::onContactBegin(const Contact& c) {
    if (!c.otherObject || !hasTag(*c.otherObject, kBluntTags)) return;
    // The part's speed as it arrived: after the impact is resolved it has nearly stopped against
    // the wall, and no hit would ever count.
    const Vec2 v = c.otherVelocity;
    if (!(std::fabs(v.x) > kMinSpeedX) && !(std::fabs(v.y) > kMinSpeedY)) return;
    StruckPart part = struckPart(*c.otherObject);
    if (!part) return;
    part.stick->minusHealth(kMinus, true, hitPointOf(c.pointCount, c.points, *c.otherObject));
    pushAway(*part.body, gameObject().position(), c.otherObject->position(), kPush);
}

void Wall::validate(std::vector<std::string>& problems) const {
    for (Collider2D* col : gameObject().getComponents<Collider2D>())
        if (!col->isTrigger) return;
    problems.push_back("Wall needs a solid (non-trigger) collider on its object");
}

} // namespace stickbox

void stickbox::Wall::reflect(sb::TypeBuilder<Wall>&) {}
