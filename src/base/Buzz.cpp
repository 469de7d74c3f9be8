#include "base/Buzz.h"

#include "base/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Haptics.h"

namespace stickbox {

namespace {
struct Pulse {
    float strength;
    int milliseconds;
};
// A hit or a shot is a tick the thumb notices without tiring of it at a gun's pace; a blast is
// one long, strong shake.
constexpr Pulse kPulses[] = {
    {0.35f, 25}, // Hit
    {0.5f, 30},  // Shot
    {1.0f, 180}, // Blast
};
} // namespace

void buzz(sb::Engine& engine, Buzz kind) {
    if (!hapticsOn(engine)) return;
    const Pulse& p = kPulses[int(kind)];
    engine.haptics().rumble(p.strength, p.milliseconds);
}

} // namespace stickbox
