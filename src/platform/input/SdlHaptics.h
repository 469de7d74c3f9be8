#pragma once
// The device's vibration through SDL's haptic rumble (on the desktop, a controller or device that
// rumbles; on a phone, its vibrator) or, in the web build, the browser's navigator.vibrate.
#include "platform/engine/Haptics.h"

struct _SDL_Haptic;

namespace sb {

class SdlHaptics final : public Haptics {
  public:
    /// Opens the first haptic device that can rumble, if there is one (the web build asks the
    /// browser instead, at each pulse).
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

  protected:
    void play(float strength, int milliseconds) override;

  private:
#ifndef __EMSCRIPTEN__ // the browser vibrates without a device of SDL's
    _SDL_Haptic* device_ = nullptr;
    bool initialised_ = false;
#endif
};

} // namespace sb
