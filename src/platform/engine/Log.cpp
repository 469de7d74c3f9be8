/*
 * Drops lines below the minimum level and hands the rest to the sink, or to stderr when none is
 * set.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace sb {

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::line(LogLevel level, std::string_view message) const {
    if (level < minimum_) return;
    if (sink_) {
        sink_(level, message);
        return;
    }
    // A string_view need not end in a null character, so the precision bounds the read.
    std::fprintf(stderr, "[stickbox %s] %.*s\n", logLevelName(level), int(message.size()), message.data());
}

LogSink Log::setSink(LogSink sink) {
    LogSink old = std::move(sink_);
    sink_ = std::move(sink);
    return old;
}

LogCapture::LogCapture() : log_(&own_) {
    previous_ = log_->setSink(sink());
}

LogCapture::LogCapture(Log& log) : log_(&log) {
    previous_ = log_->setSink(sink());
}

// Captures sharing a log must end in reverse order of creation, since each puts back the sink it
// found.
LogCapture::~LogCapture() {
    log_->setSink(std::move(previous_));
}

LogSink LogCapture::sink() {
    // Holds a bare this, so the sink must not be called once the capture is gone.
    return [this](LogLevel level, std::string_view m) {
        text_ += logLevelName(level);
        text_ += ": ";
        text_.append(m);
        text_ += '\n';
    };
}

} // namespace sb
