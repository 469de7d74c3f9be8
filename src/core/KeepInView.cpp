#include "core/KeepInView.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace stickbox {

using namespace sb;

void KeepInView::start() {
    home_ = gameObject().position();
    if (Camera* cam = scene().mainCamera()) {
        const Vec3 p = cam->gameObject().position();
        cameraHome_ = {p.x, p.y};
        cameraSize_ = cam->orthographicSize;
    }
    place();
}

void KeepInView::update(float) {
    place();
}

void KeepInView::place() {
    Camera* cam = scene().mainCamera();
    if (!cam || cameraSize_ <= 0) return;
    const Vec2 viewport = cam->viewportSize();
    if (viewport.x == placedFor_.x && viewport.y == placedFor_.y) return;
    placedFor_ = viewport;
    const float half = viewHalfExtents(viewport, cameraSize_).x - margin;
    float x = home_.x;
    // A view narrower than twice the margin has no inside: the middle is the best there is.
    if (half <= 0)
        x = cameraHome_.x;
    else
        x = std::clamp(x, cameraHome_.x - half, cameraHome_.x + half);
    gameObject().setPosition({x, home_.y, home_.z});
}

} // namespace stickbox

void stickbox::KeepInView::reflect(sb::TypeBuilder<KeepInView>& t) {
    t.field("margin", &KeepInView::margin).range(0, 100);
}
