#pragma once
// A clickable UI object: a press on it and a release on it call its bound handlers.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace sb {

/// A click is a pointer press that lands on the button and a release on the same button. Each click
/// calls every `onClick` binding once, in order (sb::invokeHandler). A button on an inactive object,
/// a disabled button or one that is not `interactable` does nothing and does not take the press
/// from the world. The button's rect is its RectTransform's; any raycast-target UIImage on it or on
/// its children counts as part of it.
///
/// Tints multiply the UIImage on the same object: `normalColor` at rest, `highlightedColor` while
/// the pointer is over it, `pressedColor` while it is held down on it, `disabledColor` while not
/// interactable.
class UIButton : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<UIButton>& t);
    std::vector<HandlerBinding> onClick;
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.5f};

    /// Calls the bindings as a click does (what the input layer's scripted click ends in).
    void click();
    /// The tint for the current state.
    Color currentTint() const;
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    /// Clicks so far (tests and state dumps read it).
    int clickCount() const { return clicks_; }

    // The UI is laid out again when its components come, go or are switched (see UiLayout).
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class UiInput;
    bool hovered_ = false, pressed_ = false;
    int clicks_ = 0;
};

} // namespace sb
