#pragma once
// UI pointer input: hover, press and click of UI buttons, and the UI hooks of engine.input().
// Add it after the InputSystem, so that it sees this frame's pointer.
//
// A press over a rect that takes presses (an enabled button, or a UIImage that is a raycast target)
// sets Input::setOverUi(true), so the world does not see it; when the topmost such rect belongs to
// an active, interactable button, that button is pressed. A release over the button pressed is a
// click. A UILongPress beside the button turns a press held long enough into a long press instead.
// While the engine is paused no button is hovered or pressed.
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace sb {

class UIButton;
class UILongPress;

class UiInput : public Subsystem {
  public:
    /// Installs Input::uiHitTest and Input::uiCenterOf; the destructor removes them.
    explicit UiInput(Engine& engine);
    ~UiInput() override;
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    void sceneClosing(Scene& scene) override;
    void input(Scene& scene, float dt) override;

  private:
    static UILongPress* longPressOf(UIButton* b);
    Engine& engine_;
    std::shared_ptr<UiInput*> self_; // what the hooks in Input reach this system through
    Ref<UIButton> pressedButton_;
    Ref<UIButton> hoveredButton_;
};

} // namespace sb
