#include "platform/engine/Random.h"

#include <algorithm>

namespace sb {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Fixed stream selector: one stream is enough, and a constant keeps seeds portable.
constexpr uint64_t kStream = 54;
} // namespace

void Random::seed(uint64_t seed) {
    state_ = 0;
    inc_ = (kStream << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    auto bound = static_cast<uint32_t>(int64_t(hiExclusive) - int64_t(lo));
    // Reject the few raw values that would make the low results more likely than the high ones.
    uint32_t threshold = (0u - bound) % bound;
    uint32_t r = next();
    while (r < threshold)
        r = next();
    return static_cast<int>(int64_t(lo) + r % bound);
}

float Random::value01() {
    return float(next() >> 8) / float((1u << 24) - 1u);
}

float Random::range(float lo, float hi) {
    float t = value01();
    // Weighted sum rather than lo + (hi - lo) * t: exact at both ends (t = 0 gives lo, t = 1 gives hi)
    // and no overflow for wide bounds. Separate statements so no compiler fuses them into an FMA.
    float fromLo = lo * (1.f - t);
    float fromHi = hi * t;
    float r = fromLo + fromHi;
    // In between, rounding can step one ulp past a bound; the bounds are promised.
    return std::clamp(r, std::min(lo, hi), std::max(lo, hi));
}

} // namespace sb
