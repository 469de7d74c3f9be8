#pragma once
// The game's one source of random numbers: seedable, and the same sequence on every platform and
// standard library, so a seeded headless run replays exactly.
#include <cstdint>

namespace sb {

/// PCG32 generator (64-bit state, 32-bit output) with its own range math.
/// Not thread-safe; the game draws from the main thread only.
class Random {
  public:
    /// Seeds as seed(seed) does.
    explicit Random(uint64_t seed = 0) { this->seed(seed); }
    /// Restarts the sequence; equal seeds give equal sequences.
    void seed(uint64_t seed);
    /// Next raw 32 bits, uniform over 0..2^32-1.
    uint32_t next();
    /// Uniform integer in lo..hiExclusive-1 (30, 60 yields 30 to 59). Returns lo if hiExclusive <= lo.
    /// Any int bounds are allowed; the draw is unbiased.
    int range(int lo, int hiExclusive);
    /// Uniform float between lo and hi, both included (24-bit resolution).
    /// Returns lo if the bounds are equal; swapped bounds work the same way.
    float range(float lo, float hi);
    /// Uniform float in 0..1, both included, in steps of 1/(2^24-1).
    float value01();

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

} // namespace sb
