/*
 * Separates what lasts one frame (pointer edges, wheel turn, key presses) from what outlasts it
 * (held flag, position, times). beginFrame() clears the former, so it must run before the frame's
 * events are written.
 */
#include "platform/engine/Input.h"

#include <algorithm>

namespace sb {

bool Input::keyPressed(int keycode) const {
    return std::find(keys_.begin(), keys_.end(), keycode) != keys_.end();
}

bool Input::keyPressedWithCtrl(int keycode) const {
    return std::find(ctrlKeys_.begin(), ctrlKeys_.end(), keycode) != ctrlKeys_.end();
}

void Input::beginFrame() {
    // held_ is left alone, so a press spanning several frames stays held until releasePointer().
    down_ = up_ = false;
    wheel_ = 0;
    keys_.clear();
    ctrlKeys_.clear();
    // Ended and cancelled touches last one frame; the others become stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_)
        t.phase = TouchPhase::Stationary;
}

void Input::pressPointer(Vec2 pos, double time) {
    pos_ = pos;
    downTime_ = time;
    down_ = true;
    held_ = true;
}

void Input::releasePointer(Vec2 pos, double time) {
    pos_ = pos;
    upTime_ = time;
    // down_ stays set, so a tap within one frame reports both edges.
    up_ = true;
    held_ = false;
}

} // namespace sb
