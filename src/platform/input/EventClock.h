#pragma once
// Where a live event falls on the input clock. SDL stamps each event in real milliseconds (in a page,
// with the moment the browser received it); the input clock advances by each frame's length, which
// the frame loop caps after a stall. An event stamped within the current frame's span lies in it in
// proportion (a stall is squeezed into the frame's capped length); one stamped before the last frame
// (a busy page handles a tap late, its release perhaps frames later) keeps its real distance before
// that frame, up to kMaxLateEvent. So a quick tap keeps its own length whenever it was handled.
#include <cstdint>

namespace sb {

/// A frame's place on both clocks: the input clock's time and SDL's ticks, read at its input phase.
struct FrameMark {
    double clock = 0;   ///< seconds on the input clock
    uint32_t ticks = 0; ///< SDL_GetTicks(), milliseconds
};

/// How far before the last frame a late event may lie, in seconds.
inline constexpr double kMaxLateEvent = 0.5;

/// The input-clock time of an event SDL stamped `stamp` (ticks), this frame being `now` and the one
/// before it `last`. Never later than now.clock.
double eventClockTime(uint32_t stamp, FrameMark last, FrameMark now);

} // namespace sb
