/*
 * Helpers that test a touched object's tag, resolve it to a figure part and push it with a force
 * scaled by kPushScale.
 */
#include "weapons/ImpactHit.h"

#include "figure/Stick.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace stickbox {

using namespace sb;

bool hasTag(const GameObject& o, std::span<const std::string_view> tags) {
    for (std::string_view t : tags)
        if (o.tag() == t) return true;
    return false;
}

StruckPart struckPart(GameObject& touched) {
    StruckPart s;
    // Only the direct parent is asked for a Stick, so a part nested deeper gives a false
    // StruckPart.
    if (GameObject* root = touched.parent()) s.stick = root->getComponent<Stick>();
    s.body = touched.getComponent<Rigidbody2D>();
    return s;
}

void pushAway(Rigidbody2D& body, Vec3 from, Vec3 to, float factor) {
    // Normalised with z still in it, so depth weakens the planar push: a gap of (3, 0, 4) with
    // factor 17000 gives x 10200, then 1020 once scaled.
    const Vec3 f = (to - from).normalized() * factor;
    body.addForce(f.xy() * kPushScale);
}

void pushSideways(Rigidbody2D& body, float factor) {
    body.addForce({factor * kPushScale, 0});
}

Vec2 hitPointOf(int pointCount, const Vec2* points, const GameObject& touched) {
    return pointCount > 0 ? points[0] : touched.position().xy();
}

} // namespace stickbox
