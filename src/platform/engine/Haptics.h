#pragma once
// A short vibration of the device, for hits, shots and blasts. The real backends are SDL's haptic
// rumble (a phone's vibrator, a rumbling controller) and, in the web build, the browser's
// vibration API; a device without either does nothing. Headless runs and tests get the null one,
// which only counts what it was asked for.

namespace sb {

class Haptics {
  public:
    virtual ~Haptics() = default;
    /// Main thread only. A pulse of `strength` (0..1) lasting `milliseconds` (clamped to 1..1000),
    /// or nothing where the device cannot vibrate.
    void rumble(float strength, int milliseconds) {
        strength = strength < 0 ? 0 : (strength > 1 ? 1 : strength);
        milliseconds = milliseconds < 1 ? 1 : (milliseconds > 1000 ? 1000 : milliseconds);
        ++pulses_;
        lastStrength_ = strength;
        lastMilliseconds_ = milliseconds;
        play(strength, milliseconds);
    }
    /// Pulses asked for so far, and the last one (tests read them).
    int pulses() const { return pulses_; }
    float lastStrength() const { return lastStrength_; }
    int lastMilliseconds() const { return lastMilliseconds_; }

  protected:
    virtual void play(float strength, int milliseconds) = 0;

  private:
    int pulses_ = 0;
    float lastStrength_ = 0;
    int lastMilliseconds_ = 0;
};

/// No device: nothing vibrates.
class NullHaptics final : public Haptics {
  protected:
    void play(float, int) override {}
};

} // namespace sb
