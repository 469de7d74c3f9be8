/*
 * Exposes the rect's anchor, pivot, size and position fields for reflection and passes awake,
 * enable, disable and destroy on to uiComponentsChanged.
 */
#include "platform/render/RectTransform.h"

#include "platform/engine/Registry.h"
#include "platform/render/UiLayout.h"

// All of the layout lives in UiLayout, which walks each canvas once per pass.

void sb::RectTransform::reflect(sb::TypeBuilder<RectTransform>& t) {
    // Scene files use these strings as keys, so renaming one cuts off data already written with
    // it.
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

void sb::RectTransform::awake() {
    uiComponentsChanged(*this);
}

void sb::RectTransform::onEnable() {
    uiComponentsChanged(*this);
}

void sb::RectTransform::onDisable() {
    uiComponentsChanged(*this);
}

void sb::RectTransform::onDestroy() {
    uiComponentsChanged(*this);
}
