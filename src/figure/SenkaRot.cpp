#include "figure/SenkaRot.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"

namespace stickbox {

void SenkaRot::update(float) {
    // A fixed step per frame, not per second: the frame pacing sets the speed. The angle is kept
    // within one turn so that hours of play never cost float precision.
    float z = std::fmod(gameObject().eulerAngles().z - 0.3f, 360.0f);
    gameObject().setEulerAngles({0, 0, z});
}

} // namespace stickbox

void stickbox::SenkaRot::reflect(sb::TypeBuilder<SenkaRot>&) {}
