#include "platform/engine/Log.h"

#include <cstdio>

namespace sb {
namespace {
LogSink g_sink;
LogLevel g_minimum = LogLevel::Info;
} // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void logLine(LogLevel level, std::string_view message) {
    if (level < g_minimum) return;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    std::fprintf(stderr, "[stickbox %s] %.*s\n", logLevelName(level), int(message.size()), message.data());
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void setLogLevel(LogLevel minimum) { g_minimum = minimum; }

LogCapture::LogCapture() {
    previous_ = setLogSink([this](LogLevel level, std::string_view m) {
        text_ += logLevelName(level);
        text_ += ": ";
        text_.append(m);
        text_ += '\n';
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

} // namespace sb
