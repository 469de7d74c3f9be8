/*
 * Works out how many screen pixels one UI unit takes, and passes every lifecycle change of a
 * canvas on to uiComponentsChanged.
 */
#include "platform/render/Canvas.h"

#include "platform/engine/Registry.h"
#include "platform/render/UiLayout.h"

#include <algorithm>

namespace sb {

float Canvas::scaleFor(Vec2 ref, Vec2 screen, float pixelsPerDp, float uiScale) {
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // A landscape layout on a portrait screen is fitted as if drawn upright.
    if (screen.y > screen.x && ref.x > ref.y) std::swap(ref.x, ref.y);
    const float shortSide = std::min(screen.x, screen.y);
    const float fit = std::min(screen.x / ref.x, screen.y / ref.y);
    // On a 1080x2400 screen at 3 pixels per dp, 1280x720 turns upright and fits at 1.5, so 3 *
    // 0.66 = 1.98 wins, below the cap of 1080 / 450 = 2.4.
    float s = std::max(fit, pixelsPerDp * kDpPerUnit) * uiScale;
    s = std::min(s, shortSide / kMinShortUnits);
    // Applied after the cap, so the minimum wins when the two conflict.
    return std::max({s, pixelsPerDp * kMinDpPerUnit, 0.0001f});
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
