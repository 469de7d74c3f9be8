#include "weapons/Ventilator.h"

#include <cmath>

#include "figure/Stick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Collider2D.h"
#include "weapons/ImpactHit.h"

namespace stickbox {

using namespace sb;

void Ventilator::update(float) {
    // Kept within one turn so that hours of spinning never cost float precision; the blades look
    // the same either way.
    Vec3 e = gameObject().localEulerAngles();
    e.z = std::fmod(e.z + kTurnPerFrame, 360.0f);
    gameObject().setLocalEulerAngles(e);
}

void Ventilator::onContactBegin(const Contact& c) {
    if (!c.otherObject || !hasTag(*c.otherObject, kFanTags)) return;
    StruckPart part = struckPart(*c.otherObject);
    if (!part) return;
    part.stick->minusHealth(kMinus, false, hitPointOf(c.pointCount, c.points, *c.otherObject));
    // Only the side matters; a part right on the centre line goes to -x.
    const float dx = c.otherObject->position().x - gameObject().position().x;
    pushSideways(*part.body, dx > 0 ? kPush : -kPush);
}

void Ventilator::validate(std::vector<std::string>& problems) const {
    for (Collider2D* col : gameObject().getComponents<Collider2D>())
        if (!col->isTrigger) return;
    problems.push_back("Ventilator needs a solid (non-trigger) collider on its object");
}

} // namespace stickbox

void stickbox::Ventilator::reflect(sb::TypeBuilder<Ventilator>&) {}
