#include "platform/input/EventClock.h"

#include <algorithm>

namespace sb {

double eventClockTime(uint32_t stamp, FrameMark last, FrameMark now) {
    // Tick differences in signed arithmetic: right across the counter's wrap after 49 days.
    const double sinceLast = double(int32_t(stamp - last.ticks)) / 1000.0;
    const double span = double(int32_t(now.ticks - last.ticks)) / 1000.0;
    if (sinceLast >= 0) {
        const double f = span > 0 ? std::min(1.0, sinceLast / span) : 1.0;
        return last.clock + f * (now.clock - last.clock);
    }
    return last.clock - std::min(-sinceLast, kMaxLateEvent);
}

} // namespace sb
