#pragma once
// The frame's pointer, touches and keys, as the game reads them. The input layer fills it from SDL
// events or a script; the UI and the game only read it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

union SDL_Event;

namespace sb {

class GameObject;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    long long id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position; ///< screen pixels, origin top left
};

class Input {
  public:
    // The primary pointer (mouse button 0 or the first touch).
    bool pointerDown() const { return down_; } ///< went down this frame
    bool pointerUp() const { return up_; }     ///< went up this frame
    bool pointerHeld() const { return held_; }
    /// When the last press went down and the last release went up, in seconds of the input clock
    /// (the script's and recording's clock) by the events' own times, not by the frames that saw
    /// them: a quick tap is quick however slow the frames are.
    double pointerDownTime() const { return downTime_; }
    double pointerUpTime() const { return upTime_; }
    Vec2 pointerPosition() const { return pos_; } ///< screen pixels, origin top left
    /// The current press went down over the UI, a clickable button or a raycast-target picture
    /// (true from the frame of that press through the frame of its release), so the world must not
    /// act on it: pointerDown() and pointerUp() still report it for the UI, and world components
    /// check `!pointerOverUi()`.
    bool pointerOverUi() const { return overUi_; }

    /// The mouse wheel's turn this frame, in notches (SDL's y: positive away from the player, which
    /// zooms in); fractions come from smooth-scrolling devices. The pointer position is where it turned.
    float wheel() const { return wheel_; }

    /// The touch that drives the pointer (the first finger down, until it lifts); none while the
    /// pointer is the mouse's or no finger drives it.
    std::optional<long long> pointerTouch() const { return pointerTouch_; }

    int touchCount() const { return int(touches_.size()); }
    const Touch& touch(int i) const { return touches_[size_t(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    /// A key (SDL keycode) was pressed this frame, with or without modifiers.
    bool keyPressed(int keycode) const;
    /// A key was pressed this frame while Ctrl was held (Ctrl+Z).
    bool keyPressedWithCtrl(int keycode) const;

    // Written by the input layer, once per frame before anything reads it.
    void beginFrame();
    void setPointer(Vec2 pos) { pos_ = pos; }
    /// `time`: the event's time on the input clock.
    void pressPointer(Vec2 pos, double time = 0);
    void releasePointer(Vec2 pos, double time = 0);
    void setOverUi(bool v) { overUi_ = v; }
    void turnWheel(float notches) { wheel_ += notches; }
    void setPointerTouch(std::optional<long long> id) { pointerTouch_ = id; }
    std::vector<Touch>& mutableTouches() { return touches_; }
    void pressKey(int keycode, bool ctrl = false) {
        keys_.push_back(keycode);
        if (ctrl) ctrlKeys_.push_back(keycode);
    }

    /// Hooks the UI layer installs: does a press at this screen point land on the UI (a button that
    /// can be clicked, or a raycast-target picture), and where on screen is an object's UI rect
    /// centre (for scripted clicks).
    std::function<bool(Vec2)> uiHitTest;
    std::function<std::optional<Vec2>(GameObject&)> uiCenterOf;
    /// Raw SDL events for other layers (window focus, resize); called by the input layer.
    std::vector<std::function<void(const SDL_Event&)>> eventListeners;

  private:
    bool down_ = false, up_ = false, held_ = false, overUi_ = false;
    Vec2 pos_;
    float wheel_ = 0;
    std::optional<long long> pointerTouch_;
    double downTime_ = 0, upTime_ = 0;
    std::vector<Touch> touches_;
    std::vector<int> keys_, ctrlKeys_;
};

} // namespace sb
