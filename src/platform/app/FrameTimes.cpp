/*
 * Collects the duration of each frame through the engine's frame observer and writes the lists as
 * JSON. The log lives in the engine's own state, so startFrameTimes has to run before the frames
 * to be measured and writeFrameTimes after them, on the same engine.
 */
#include "platform/app/FrameTimes.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"

namespace sb {

namespace {

struct FrameTimesLog {
    // Filled together, so one index means the same frame in each.
    std::vector<float> total, physics, draw;
    // The phases' running sums at the end of the last frame.
    double physicsSeen = 0, drawSeen = 0;
};

} // namespace

void startFrameTimes(Engine& engine) {
    auto& log = engine.state<FrameTimesLog>();
    const FrameStats& stats = engine.state<FrameStats>();
    // Clears an earlier recording. The sums read next are the baseline: if physics stands at 2.000
    // s now and at 2.004 s after a frame, that frame gets 4 ms.
    log = {};
    log.physicsSeen = stats.physicsSeconds;
    log.drawSeen = stats.drawSeconds;
    engine.setFrameObserver([&engine](double seconds) {
        auto& l = engine.state<FrameTimesLog>();
        const FrameStats& s = engine.state<FrameStats>();
        l.total.push_back(float(seconds * 1000));
        l.physics.push_back(float((s.physicsSeconds - l.physicsSeen) * 1000));
        l.draw.push_back(float((s.drawSeconds - l.drawSeen) * 1000));
        l.physicsSeen = s.physicsSeconds;
        l.drawSeen = s.drawSeconds;
    });
}

bool writeFrameTimes(Engine& engine, const std::string& file, std::string& error) {
    const auto& log = engine.state<FrameTimesLog>();
    nlohmann::json out = {
        {"frames", log.total.size()}, {"total", log.total}, {"physics", log.physics}, {"draw", log.draw}};
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (f) f << out.dump() << "\n";
    if (!f) {
        error = file + ": cannot write the frame times";
        return false;
    }
    return true;
}

} // namespace sb
