#include "weapons/Heavy.h"

#include <cmath>

#include "figure/Stick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/ImpactHit.h"

namespace stickbox {

using namespace sb;

void Heavy::onContactBegin(const Contact& c) {
    if (!c.otherObject || !hasTag(*c.otherObject, kBluntTags)) return;
    // Only the item's own spin counts, as the contact found it before the blow was resolved.
    if (!gameObject().getComponent<Rigidbody2D>()) return;
    if (!(std::fabs(c.angularVelocity) > kMinSpin)) return;
    StruckPart part = struckPart(*c.otherObject);
    if (!part) return;
    part.stick->minusHealth(minus, true, hitPointOf(c.pointCount, c.points, *c.otherObject));
    // The part flies whether or not the figure could take the hit.
    pushAway(*part.body, gameObject().position(), c.otherObject->position(), kPush);
}

void Heavy::validate(std::vector<std::string>& problems) const {
    if (!gameObject().getComponent<Rigidbody2D>())
        problems.push_back("Heavy needs a Rigidbody2D on its own object (its spin makes the blow)");
    bool solid = false;
    for (Collider2D* col : gameObject().getComponentsInChildren<Collider2D>())
        if (!col->isTrigger && col->attachedRigidbody() == gameObject().getComponent<Rigidbody2D>())
            solid = true;
    if (!solid) problems.push_back("Heavy needs a solid (non-trigger) collider on its body");
}

} // namespace stickbox

void stickbox::Heavy::reflect(sb::TypeBuilder<Heavy>& t) {
    t.field("minus", &Heavy::minus).range(0, Stick::kMostDamage);
}
