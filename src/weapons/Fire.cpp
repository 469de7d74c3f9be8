/*
 * Burns whatever figure part stays in the flame, alternating between a hit and a rest until the
 * lifetime set in awake runs out.
 */
#include "weapons/Fire.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider2D.h"
#include "weapons/Burning.h"

namespace stickbox {

using namespace sb;

void Fire::awake() {
    scene().destroy(&gameObject(), float(engine().random().range(kLifeLo, kLifeHi)));
}

void Fire::onOverlapStay(Collider2D& other) {
    if (!burnHit(*this, other, canAttack)) return;
    // One flag serves the whole flame: with several parts inside, the first hit makes the others
    // wait too. It is cleared before the rest starts, as the routine sets it again.
    canAttack = false;
    startRoutine(WaitAndCanAttack());
}

Routine Fire::WaitAndCanAttack() {
    co_await wait(kBurnRest);
    canAttack = true;
}

void Fire::validate(std::vector<std::string>& problems) const {
    for (const Collider2D* c : gameObject().getComponents<Collider2D>())
        if (c->isTrigger) return;
    problems.push_back("Fire needs a trigger collider on its object");
}

} // namespace stickbox

void stickbox::Fire::reflect(sb::TypeBuilder<Fire>& t) {
    t.field("canAttack", &Fire::canAttack);
}
