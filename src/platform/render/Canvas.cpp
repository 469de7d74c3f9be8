/*
 * Fits a UI's reference resolution into the window and passes awake, enable, disable and destroy
 * on to the UI layout.
 */
#include "platform/render/Canvas.h"

#include "platform/engine/Registry.h"
#include "platform/render/UiLayout.h"

#include <algorithm>

namespace sb {

float Canvas::scaleFor(Vec2 ref, Vec2 screen) {
    if (ref.x <= 0 || ref.y <= 0) return 1;
    // A 1920x1080 window against 1280x720 gives min(1.5, 1.5) = 1.5; the floor keeps an empty
    // screen from giving scale 0.
    return std::max(0.0001f, std::min(screen.x / ref.x, screen.y / ref.y));
}

} // namespace sb

void sb::Canvas::reflect(sb::TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution);
}

void sb::Canvas::awake() {
    uiComponentsChanged(*this);
}

void sb::Canvas::onEnable() {
    uiComponentsChanged(*this);
}

void sb::Canvas::onDisable() {
    uiComponentsChanged(*this);
}

void sb::Canvas::onDestroy() {
    uiComponentsChanged(*this);
}
