#pragma once
// A long press on the UIButton of the same object: a press held `seconds` without the pointer
// moving more than `slop` pixels from where it went down calls every `onLongPress` binding once,
// and the release that ends that press is no click. A shorter press, or one that moved, clicks as
// before. The time is real time (the UI layer's), so slow motion does not stretch it and it works
// while the player holds time.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace sb {

class UILongPress : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<UILongPress>& t);
    std::vector<HandlerBinding> onLongPress;
    /// How long the press is held, in seconds.
    float seconds = 0.6f;
    /// How far the pointer may wander meanwhile, in screen pixels.
    float slop = 16;

    /// Long presses so far (tests and state dumps read it).
    int longPressCount() const { return count_; }

  private:
    friend class UiInput;
    /// The UI input calls these for the press of this object's button.
    void pressBegan(Vec2 at);
    /// Another frame of the press, `dt` seconds of real time, the pointer at `at`.
    void pressHeld(float dt, Vec2 at);
    /// Whether the press that just ended was a long one (its release is then no click).
    bool pressEnded();

    float held_ = 0;
    Vec2 from_;
    bool moved_ = false, fired_ = false;
    int count_ = 0;
};

} // namespace sb
