#pragma once
// Shared by the fuzz targets: a private scratch folder, quiet logs, and writing an input to a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Log.h"

namespace sbfuzz {

inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        // Memory-backed when the machine has it: the settings target syncs every write.
        std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto d = base / ("stickbox-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch(), ec);
        });
        return d;
    }();
    return dir;
}

inline std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::string file = (scratch() / name).string();
    FILE* f = std::fopen(file.c_str(), "wb");
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return file;
}

/// Log lines of bad inputs are expected by the thousand; keep the fuzzer's output readable.
inline sb::LogSink quietSink() {
    return [](sb::LogLevel, std::string_view) {};
}
inline sb::Log& quietLog() {
    static sb::Log log = [] {
        sb::Log l;
        l.setSink(quietSink());
        return l;
    }();
    return log;
}

} // namespace sbfuzz
