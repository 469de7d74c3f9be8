/*
 * Aims the held glove every frame, keeping the last angle and direction in its own fields.
 */
#include "weapons/Glove.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "weapons/Aim.h"

namespace stickbox {

using namespace sb;

void Glove::update(float) {
    aimAtFigure(*this, AimKind::Glove, rot_z, diff);
}

} // namespace stickbox

void stickbox::Glove::reflect(sb::TypeBuilder<Glove>& t) {
    t.field("rot_z", &Glove::rot_z).field("diff", &Glove::diff);
}
