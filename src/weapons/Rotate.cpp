#include "weapons/Rotate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"

namespace stickbox {

using namespace sb;

// Local angles, so that a turning part of an item (a spinner's bar) stays on the item when it
// tumbles; on an object at the scene root they are its world angles.
void Rotate::start() {
    angle = gameObject().localEulerAngles();
}

void Rotate::update(float dt) {
    // Never wrapped: y grows without end, as the angle the object shows.
    angle.y += kSpeed * dt;
    gameObject().setLocalEulerAngles(angle);
}

} // namespace stickbox

void stickbox::Rotate::reflect(sb::TypeBuilder<Rotate>& t) {
    t.field("angle", &Rotate::angle);
}
