/*
 * Runs a button's bindings on a click, derives its tint from its state, and marks the UI layout
 * changed from each lifecycle hook. The hover and press flags are only read and cleared here.
 */
#include "platform/render/UIButton.h"

#include "platform/engine/Registry.h"
#include "platform/render/UiLayout.h"

namespace sb {

void UIButton::click() {
    // A refused click is not counted either.
    if (!isActiveAndEnabled() || !interactable) return;
    ++clicks_;
    // A handler may change the bindings (or destroy this object at the end of the frame): call a copy.
    std::vector<HandlerBinding> bindings = onClick;
    for (const HandlerBinding& b : bindings)
        invokeHandler(b);
}

Color UIButton::currentTint() const {
    if (!enabled()) return {1, 1, 1, 1};
    if (!interactable) return disabledColor;
    // A press whose pointer has slid off the button falls through to the highlighted colour.
    if (pressed_ && hovered_) return pressedColor;
    if (hovered_ || pressed_) return highlightedColor;
    return normalColor;
}

void UIButton::onDisable() {
    // Cleared so that a button enabled again does not come back highlighted or held.
    hovered_ = pressed_ = false;
    uiComponentsChanged(*this);
}

} // namespace sb

void sb::UIButton::reflect(sb::TypeBuilder<UIButton>& t) {
    t.field("onClick", &UIButton::onClick)
        .field("interactable", &UIButton::interactable)
        .field("normalColor", &UIButton::normalColor)
        .field("highlightedColor", &UIButton::highlightedColor)
        .field("pressedColor", &UIButton::pressedColor)
        .field("disabledColor", &UIButton::disabledColor);
}

void sb::UIButton::awake() {
    uiComponentsChanged(*this);
}

void sb::UIButton::onEnable() {
    uiComponentsChanged(*this);
}

void sb::UIButton::onDestroy() {
    uiComponentsChanged(*this);
}
