#pragma once
// The engine's log: leveled lines to stderr, or to a sink a test installs to capture them.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace sb {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Writes one line at the given level. Lines below the current minimum level are dropped.
void logLine(LogLevel level, std::string_view message);
/// Replaces the sink (nullptr restores stderr). Returns the previous one so tests can restore it.
LogSink setLogSink(LogSink sink);
void setLogLevel(LogLevel minimum);
const char* logLevelName(LogLevel level);

namespace detail {
template <class... A> std::string concat(A&&... a) {
    std::ostringstream os;
    (os << ... << a);
    return os.str();
}
} // namespace detail

template <class... A> void logDebug(A&&... a) { logLine(LogLevel::Debug, detail::concat(a...)); }
template <class... A> void logInfo(A&&... a) { logLine(LogLevel::Info, detail::concat(a...)); }
template <class... A> void logWarning(A&&... a) { logLine(LogLevel::Warning, detail::concat(a...)); }
template <class... A> void logError(A&&... a) { logLine(LogLevel::Error, detail::concat(a...)); }

/// Captures every log line while alive; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return text_; }
    bool contains(std::string_view s) const { return text_.find(s) != std::string::npos; }

  private:
    std::string text_;
    LogSink previous_;
};

} // namespace sb
