#pragma once
// A measuring run (--frame-times FILE): every frame's own wall time, and the parts of it that went to
// the physics and to drawing, written at the end of the run as JSON, in milliseconds:
//   {"frames": N, "total": [ms, ...], "physics": [ms, ...], "draw": [ms, ...]}
// "total" is the whole frame (posted work, routines, input, physics, updates, drawing); "draw" the
// render system's phase: the sprites gathered, sorted and handed to SDL, and SDL's own work (the
// software renderer's pixels headless and on the desktop's fallback, WebGL calls in a page). A
// headless measuring run draws every frame, as a window does. Wall time varies from run to run and
// machine to machine: for benchmarks and the browser test's figures, never for a test's verdict.
#include <string>

namespace sb {

class Engine;

/// Records every frame `engine` runs from now on.
void startFrameTimes(Engine& engine);
/// Writes what was recorded to `file`; false with `error` when it cannot be written.
bool writeFrameTimes(Engine& engine, const std::string& file, std::string& error);

} // namespace sb
