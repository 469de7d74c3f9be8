/*
 * Aims through aimAtFigure at each update, with rot_z and diff as its state, and passes each new
 * contact to toolHit with a fixed damage.
 */
#include "weapons/Taser.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "weapons/Aim.h"

namespace stickbox {

using namespace sb;

void Taser::update(float) {
    aimAtFigure(*this, AimKind::Taser, rot_z, diff);
}

void Taser::onContactBegin(const Contact& c) {
    toolHit(*this, c, kMinus);
}

void Taser::validate(std::vector<std::string>& problems) const {
    validateTool(gameObject(), true, problems);
}

} // namespace stickbox

void stickbox::Taser::reflect(sb::TypeBuilder<Taser>& t) {
    // kMinus is not listed, so scene files cannot alter the damage.
    t.field("rot_z", &Taser::rot_z).field("diff", &Taser::diff);
}
