/*
 * Passes each frame's aiming and each contact to the helpers it shares with other hand tools,
 * keeping just the aim's state and the damage, which scene data may set from 0 to
 * Stick::kMostDamage.
 */
#include "weapons/Noz.h"

#include "figure/Stick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "weapons/Aim.h"

namespace stickbox {

using namespace sb;

void Noz::update(float) {
    aimAtFigure(*this, AimKind::Noz, rot_z, diff);
}

void Noz::onContactBegin(const Contact& c) {
    toolHit(*this, c, minus);
}

void Noz::validate(std::vector<std::string>& problems) const {
    validateTool(gameObject(), true, problems);
}

} // namespace stickbox

void stickbox::Noz::reflect(sb::TypeBuilder<Noz>& t) {
    t.field("minus", &Noz::minus)
        .range(0, Stick::kMostDamage)
        .field("rot_z", &Noz::rot_z)
        .field("diff", &Noz::diff);
}
