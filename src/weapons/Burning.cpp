/*
 * Takes a small random amount off a figure part caught in a trigger, and leaves the canAttack flag
 * and its timing to the caller.
 */
#include "weapons/Burning.h"

#include "figure/Stick.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider2D.h"

namespace stickbox {

using namespace sb;

bool burnHit(Component& self, Collider2D& other, bool canAttack) {
    GameObject& part = other.gameObject();
    if (!canAttack || !part.compareTag("stick")) return false;
    GameObject* root = part.parent();
    Stick* stick = root ? root->getComponent<Stick>() : nullptr;
    if (!stick) return false;
    // Drawn only once the target is confirmed, so refused attempts use up no random number.
    const int minus = self.engine().random().range(kBurnMinusLo, kBurnMinusHi);
    stick->minusHealth(minus, false, part.position().xy());
    return true;
}

} // namespace stickbox
