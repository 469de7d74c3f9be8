/*
 * Turns the pointer state in engine.input() into hover, press and click on UI buttons, and answers
 * UI hit tests through two hooks placed there. Both the hooks and input() bring the scene's
 * UiLayout up to date before querying it, so they work from the same rects. Between frames only
 * the hovered and pressed buttons are remembered, and pausing or closing the scene drops both.
 */
#include "platform/input/UiInput.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/UIButton.h"
#include "platform/render/UILongPress.h"
#include "platform/render/UiLayout.h"

namespace sb {

UiInput::UiInput(Engine& engine) : engine_(engine), self_(std::make_shared<UiInput*>(this)) {
    // Input outlives this system: the hooks reach it through a pointer that the destructor clears.
    std::shared_ptr<UiInput*> self = self_;
    Input& in = engine_.input();
    in.uiHitTest = [self](Vec2 p) {
        UiInput* u = *self;
        Scene* scene = u ? u->engine_.scene() : nullptr;
        if (!scene) return false;
        UiLayout& layout = UiLayout::of(*scene);
        layout.ensure(*scene, u->engine_.screenSize());
        return layout.blocksAt(p);
    };
    in.uiCenterOf = [self](GameObject& o) -> std::optional<Vec2> {
        UiInput* u = *self;
        Scene* scene = u ? u->engine_.scene() : nullptr;
        if (!scene || !o.activeInHierarchy() || o.scene() != scene) return std::nullopt;
        UiLayout& layout = UiLayout::of(*scene);
        layout.ensure(*scene, u->engine_.screenSize());
        return layout.centerOf(o);
    };
}

// Null button, no long press and a disabled one all give nullptr, so callers treat each case as a
// plain click.
UILongPress* UiInput::longPressOf(UIButton* b) {
    if (!b) return nullptr;
    UILongPress* lp = b->gameObject().getComponent<UILongPress>();
    return lp && lp->isActiveAndEnabled() ? lp : nullptr;
}

UiInput::~UiInput() {
    *self_ = nullptr;
    engine_.input().uiHitTest = nullptr;
    engine_.input().uiCenterOf = nullptr;
}

// Only the references are dropped; the buttons' own hovered_ and pressed_ flags stay as they were.
void UiInput::sceneClosing(Scene&) {
    pressedButton_ = nullptr;
    hoveredButton_ = nullptr;
}

void UiInput::input(Scene& scene, float dt) {
    Input& in = engine_.input();
    UIButton* hovered = hoveredButton_.get();
    UIButton* pressed = pressedButton_.get();
    UiLayout& layout = UiLayout::of(scene);
    if (engine_.paused()) {
        if (hovered) hovered->hovered_ = false;
        if (pressed) pressed->pressed_ = false;
        hoveredButton_ = nullptr;
        pressedButton_ = nullptr;
        return;
    }

    layout.ensure(scene, engine_.screenSize());
    Vec2 p = in.pointerPosition();
    UIButton* hit = layout.buttonAt(p);
    bool blocked = layout.blocksAt(p);

    if (hovered != hit) {
        if (hovered) hovered->hovered_ = false;
        if (hit) hit->hovered_ = true;
        hoveredButton_ = hit;
    }
    // Down is handled before up, so a press and release within one frame still clicks: pressed is
    // already hit when the up branch reads it.
    if (in.pointerDown()) {
        in.setOverUi(blocked);
        if (pressed) pressed->pressed_ = false;
        pressed = hit;
        pressedButton_ = hit;
        if (hit) hit->pressed_ = true;
        // The frame of the press adds no time: down in frame 10 and held through 11 and 12 passes
        // two dt values.
        if (UILongPress* lp = longPressOf(hit)) lp->pressBegan(p);
    } else if (pressed && in.pointerHeld() && pressed->interactable) {
        // The frames after the press went down: a long press counts them in real time.
        if (UILongPress* lp = longPressOf(pressed)) lp->pressHeld(dt, p);
    }
    if (in.pointerUp()) {
        // Cleared before click(), so no press is pending while the click runs.
        pressedButton_ = nullptr;
        if (pressed) {
            pressed->pressed_ = false;
            UILongPress* lp = longPressOf(pressed);
            // pressEnded() runs even when the release is off the button.
            const bool wasLong = lp && lp->pressEnded();
            // A click: released on the button it was pressed on, unless it was a long press.
            if (pressed == hit && !wasLong) pressed->click();
        }
    }
}

} // namespace sb
