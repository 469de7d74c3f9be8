/*
 * Holds at most one rumble-ready SDL device from construction to destruction and plays pulses on
 * it; the Emscripten build keeps no state.
 */
#include "platform/input/SdlHaptics.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sb {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, stickbox_vibrate, (int ms), {
    // Browsers without the API, or that refuse it before the first tap, just do not vibrate.
    try { if (navigator.vibrate) navigator.vibrate(ms); } catch (e) {}
});
// clang-format on

SdlHaptics::SdlHaptics() = default;
SdlHaptics::~SdlHaptics() = default;

// Strength is dropped, since navigator.vibrate takes only durations.
void SdlHaptics::play(float, int milliseconds) {
    stickbox_vibrate(milliseconds);
}
#else
SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    // SDL counts subsystem starts, so only a successful one may be paired with a quit.
    initialised_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // Rumble must be initialised before it can play; a device failing either call is closed
        // and the next index tried.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            device_ = h;
        else
            SDL_HapticClose(h);
    }
}

SdlHaptics::~SdlHaptics() {
    // The device must close before its subsystem quits.
    if (device_) SDL_HapticClose(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::play(float strength, int milliseconds) {
    // Without a device the pulse is silently skipped.
    if (device_) SDL_HapticRumblePlay(device_, strength, Uint32(milliseconds));
}
#endif

} // namespace sb
