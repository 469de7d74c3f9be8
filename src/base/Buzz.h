#pragma once
// Short vibrations for what the player feels: a hit on the figure, a shot, a blast. Each is one row
// of a table; none plays while the stored setting has vibration off.
namespace sb {
class Engine;
}

namespace stickbox {

enum class Buzz { Hit, Shot, Blast };

/// Vibrates the device for `kind` (nothing where it cannot vibrate or the setting is off).
/// Main thread only.
void buzz(sb::Engine& engine, Buzz kind);

} // namespace stickbox
