#include "weapons/Pegla.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "weapons/Aim.h"

namespace stickbox {

using namespace sb;

void Pegla::update(float) {
    aimAtFigure(*this, AimKind::Pegla, rot_z, diff);
}

void Pegla::onContactBegin(const Contact& c) {
    // A contact during the rest does nothing at all, and one that lasts past it never counts again.
    if (!canAttack || !toolHit(*this, c, kMinus)) return;
    canAttack = false;
    startRoutine(WaitAndCanAttack());
}

Routine Pegla::WaitAndCanAttack() {
    co_await wait(kRest);
    canAttack = true;
}

void Pegla::validate(std::vector<std::string>& problems) const {
    validateTool(gameObject(), true, problems);
}

} // namespace stickbox

void stickbox::Pegla::reflect(sb::TypeBuilder<Pegla>& t) {
    t.field("canAttack", &Pegla::canAttack).field("rot_z", &Pegla::rot_z).field("diff", &Pegla::diff);
}
