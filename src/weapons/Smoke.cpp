/*
 * Passes each overlap to the shared burnHit, with canAttack as the gate: a hit closes it and a
 * routine reopens it after kBurnRest seconds.
 */
#include "weapons/Smoke.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "weapons/Burning.h"

namespace stickbox {

using namespace sb;

void Smoke::awake() {
    scene().destroy(&gameObject(), kLife);
}

void Smoke::onOverlapStay(Collider2D& other) {
    // Stay calls repeat while the overlap lasts; a miss starts no rest, so the next call may try
    // again.
    if (!burnHit(*this, other, canAttack)) return;
    canAttack = false;
    startRoutine(WaitAndCanAttack());
}

Routine Smoke::WaitAndCanAttack() {
    co_await wait(kBurnRest);
    canAttack = true;
}

} // namespace stickbox

void stickbox::Smoke::reflect(sb::TypeBuilder<Smoke>& t) {
    t.field("canAttack", &Smoke::canAttack).field("smoked", &Smoke::smoked);
}
