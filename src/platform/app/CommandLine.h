#pragma once
// The game's command line: what each option means (stickboxUsage in App.h lists them) and the
// parse that turns argv into it, with a message naming the option for anything bad.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/engine/Log.h"

namespace sb {

struct CommandLine {
    bool help = false, headless = false, checkAssets = false, mute = false, realtime = false,
         simulateAds = false;
    int scene = 0;
    int frames = -1;
    std::optional<uint64_t> seed;
    /// --dpi N: the screen's density for this run, over what the display says.
    std::optional<float> dpi;
    AppWindow window;
    std::string input, record, dumpState, screenshot, settings, assets, platform, windowSize, clipDir,
        openLink, frameTimes;
    std::vector<std::string> sets;
    LogLevel logLevel = LogLevel::Info;
};

/// Reads argv into `cl`; false with `error` set (naming the option) for a bad option.
bool parseCommandLine(int argc, char** argv, CommandLine& cl, std::string& error);

} // namespace sb
