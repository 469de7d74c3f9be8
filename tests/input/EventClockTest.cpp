// Where live events fall on the input clock: within the frame in proportion, before the last frame
// at their real distance (a page that handled them late), never past the frame, bounded.
#include <gtest/gtest.h>

#include "platform/input/EventClock.h"

namespace {

using sb::eventClockTime;
using sb::FrameMark;

struct Case {
    const char* what;
    FrameMark last, now;
    uint32_t stamp;
    double expected;
};

TEST(EventClock, EventsFallWhereTheyHappenedOnTheInputClock) {
    const FrameMark a{10.0, 5000}, b{10.077, 5077};
    const Case cases[] = {
        {"within the frame", a, b, 5040, 10.040},
        {"at the frame's input", a, b, 5077, 10.077},
        {"stamped after it: never later than the frame", a, b, 5090, 10.077},
        {"at the last frame", a, b, 5000, 10.0},
        {"handled late: its real distance before the last frame", a, b, 4932, 9.932},
        {"very late: at most half a second before it", a, b, 2000, 9.5},
        // A stall of 2 s that the frame loop cut to 0.1 s: squeezed into it.
        {"during a stall", a, {10.1, 7000}, 6000, 10.05},
        {"across the tick counter's wrap", {10.0, 0xFFFFFFF0u}, {10.077, 0xFFFFFFF0u + 77}, 30, 10.046},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eventClockTime(c.stamp, c.last, c.now), c.expected, 1e-9) << c.what;
}

// A 60-ms tap at 13 frames a second on a busy page: the press handled 68 ms after it happened, the
// release 150 ms after the press was handled, three frames later. Its length on the input clock is
// its own 60 ms, not the 150 ms between the handlings (which would lose the punch).
TEST(EventClock, ATapHandledLateKeepsItsOwnLength) {
    const uint32_t down = 4932, up = down + 60;
    const double pressed = eventClockTime(down, {10.0, 5000}, {10.077, 5077});
    const double released = eventClockTime(up, {10.154, 5154}, {10.231, 5231});
    EXPECT_NEAR(released - pressed, 0.060, 1e-9);
}

} // namespace
