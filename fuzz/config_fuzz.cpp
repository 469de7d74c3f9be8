// The config file and --set overrides: the bytes before the first NUL are the file, each line after
// it one override. Nothing crashes, every message stays short, and a failed override changes nothing.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/engine/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t fileSize = nul ? size_t(nul - data) : size;
    std::string file = sbfuzz::writeInput("game.json", data, fileSize);
    std::vector<std::string> errors;
    std::optional<sb::Config> config = sb::Config::load(file, errors);
    if (!config) config.emplace();
    for (const std::string& e : errors)
        if (e.size() > file.size() + 600) std::abort();
    std::string rest = nul ? std::string(reinterpret_cast<const char*>(nul + 1), size - fileSize - 1) : "";
    size_t pos = 0;
    while (pos <= rest.size() && nul) {
        size_t nl = rest.find('\n', pos);
        if (nl == std::string::npos) nl = rest.size();
        std::string line = rest.substr(pos, nl - pos);
        pos = nl + 1;
        int rate = config->targetFrameRate();
        bool blood = config->blood();
        std::string error;
        if (!config->applyOverride(line, error)) {
            if (error.size() > 600) std::abort();
            // Named once: the prefix never repeats (unless the option itself says "--set").
            if (error.rfind("--set", 0) != 0 ||
                (error.find("--set", 1) != std::string::npos && line.find("--set") == std::string::npos))
                std::abort();
            if (config->targetFrameRate() != rate || config->blood() != blood) std::abort();
        }
        if (config->targetFrameRate() < 1 || config->targetFrameRate() > 1000) std::abort();
    }
    return 0;
}
