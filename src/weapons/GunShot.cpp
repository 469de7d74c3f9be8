/*
 * Takes health off the figure and pushes its body when that body enters the trigger. The damage
 * goes through Stick and the push through pushFrom, which the hand tools use too, so
 * kWeaponPushScale scales both.
 */
#include "weapons/GunShot.h"

#include "figure/Stick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/Aim.h"

namespace stickbox {

using namespace sb;

void GunShot::onOverlapBegin(Collider2D& other) {
    // Bullets hurt the figure's body only, not the other parts of its tag.
    GameObject& part = other.gameObject();
    Stick* stick = Stick::ofBody(&part);
    // The push is directed at this parent's position, while the damage is placed at the struck
    // part's own.
    GameObject* root = part.parent();
    auto* body = part.getComponent<Rigidbody2D>();
    if (!stick || !body) return;
    const Vec3 from = gameObject().position();
    stick->minusHealth(minusHea, false, part.position().xy());
    // Pushed whatever the figure took.
    pushFrom(*body, from, root->position(), kPush);
}

void GunShot::validate(std::vector<std::string>& problems) const {
    for (const Collider2D* c : gameObject().getComponents<Collider2D>())
        if (c->isTrigger) return;
    problems.push_back("GunShot needs a trigger collider on its object");
}

} // namespace stickbox

void stickbox::GunShot::reflect(sb::TypeBuilder<GunShot>& t) {
    t.field("minusHea", &GunShot::minusHea).range(0, Stick::kMostDamage);
}
