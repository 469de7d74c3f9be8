#include "core/KeepInView.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace stickbox {

using namespace sb;

void KeepInView::start() {
    Camera* cam = scene().mainCamera();
    if (!cam) return;
    const Vec3 home = gameObject().position();
    const float centre = cam->gameObject().position().x;
    const float half = cam->halfExtents().x - margin;
    // A view narrower than twice the margin has no inside: the middle is the best there is.
    const float x = half <= 0 ? centre : std::clamp(home.x, centre - half, centre + half);
    gameObject().setPosition({x, home.y, home.z});
}

} // namespace stickbox

void stickbox::KeepInView::reflect(sb::TypeBuilder<KeepInView>& t) {
    t.field("margin", &KeepInView::margin).range(0, 100);
}
