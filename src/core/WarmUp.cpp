#include "core/WarmUp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"

namespace stickbox {

using namespace sb;

void WarmUp::update(float) {
    // Updates run before the frame is drawn: the update after `frames` drawn frames ends it.
    if (seen_++ >= frames) gameObject().setActive(false);
}

} // namespace stickbox

void stickbox::WarmUp::reflect(sb::TypeBuilder<WarmUp>& t) {
    t.field("frames", &WarmUp::frames).range(1, 600);
}
