// Which sprites move: a sprite flying or spinning after a blast shows a new angle every frame, and
// its turned copy, shared at the fine step of a sprite at rest, would be turned anew every frame.
// While it moves, a coarser step lets the copies of one flight serve again (its farthest corner a
// pixel from exact, which motion hides); the frame it comes to rest, it takes the fine step again.
#include <cmath>

#include "platform/render/SoftwareBlit.h"

namespace sb {

namespace {
size_t slotOf(const void* key, size_t mask) {
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(key));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return size_t(h) & mask;
}
} // namespace

void SoftwareBlitter::noteMotion(std::vector<WorldItem>& items) {
    // A new scene frame: what stood now is what stood before. A frame drawn again in the same scene
    // frame compares with the same "before".
    if (placedFrame_ != ctx_.sceneFrame) {
        const bool next = placedFrame_ + 1 == ctx_.sceneFrame;
        std::swap(placedBefore_, placedNow_);
        if (!next) placedBefore_.assign(placedBefore_.size(), Placed{});
        placedFrame_ = ctx_.sceneFrame;
    }
    // Open addressing over a power of two at least twice the items: grows with the most items drawn.
    size_t size = 16;
    while (size < 2 * items.size())
        size *= 2;
    placedNow_.assign(size, Placed{});
    const size_t mask = size - 1;
    const size_t beforeMask = placedBefore_.empty() ? 0 : placedBefore_.size() - 1;
    for (WorldItem& it : items) {
        size_t i = slotOf(it.renderer, mask);
        while (placedNow_[i].renderer)
            i = (i + 1) & mask;
        placedNow_[i] = {it.renderer, it.dst.x, it.dst.y, it.angle, 0};
        it.moving = false;
        if (placedBefore_.empty()) continue;
        for (size_t j = slotOf(it.renderer, beforeMask); placedBefore_[j].renderer; j = (j + 1) & beforeMask)
            if (placedBefore_[j].renderer == it.renderer) {
                const Placed& p = placedBefore_[j];
                const double turned = std::fabs(std::remainder(it.angle - p.angle, 360.0));
                const bool moved = turned > kMovingDegrees || std::fabs(it.dst.x - p.x) > kMovingPixels ||
                                   std::fabs(it.dst.y - p.y) > kMovingPixels;
                placedNow_[i].movedFrames = moved ? p.movedFrames + 1 : 0;
                it.moving = placedNow_[i].movedFrames >= kMovingAfter;
                break;
            }
    }
}

} // namespace sb
