#pragma once
// The engine's log: leveled lines to stderr, or to a sink a test or the app installs. Each engine
// owns one, so two engines in one process never mix their lines.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace sb {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

const char* logLevelName(LogLevel level);

namespace detail {
template <class... A> std::string concat(A&&... a) {
    std::ostringstream os;
    (os << ... << a);
    return os.str();
}
} // namespace detail

class Log {
  public:
    /// Writes one line at the given level. Lines below the minimum level are dropped.
    void line(LogLevel level, std::string_view message) const;
    /// Replaces the sink (nullptr restores stderr). Returns the previous one so it can be restored.
    LogSink setSink(LogSink sink);
    void setLevel(LogLevel minimum) { minimum_ = minimum; }

    template <class... A> void debug(A&&... a) const { line(LogLevel::Debug, detail::concat(a...)); }
    template <class... A> void info(A&&... a) const { line(LogLevel::Info, detail::concat(a...)); }
    template <class... A> void warning(A&&... a) const { line(LogLevel::Warning, detail::concat(a...)); }
    template <class... A> void error(A&&... a) const { line(LogLevel::Error, detail::concat(a...)); }

  private:
    LogSink sink_;
    LogLevel minimum_ = LogLevel::Info;
};

/// Captures every line of a log while alive ("level: message" lines); for tests. Without a log to
/// attach to it keeps one of its own (`log()`), to hand to what is being tested.
class LogCapture {
  public:
    LogCapture();
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    Log& log() { return *log_; }
    /// A sink that appends to this capture (to start an engine's log with: EngineOptions::logSink).
    LogSink sink();
    const std::string& text() const { return text_; }
    bool contains(std::string_view s) const { return text_.find(s) != std::string::npos; }

  private:
    Log own_;
    Log* log_;
    std::string text_;
    LogSink previous_;
};

} // namespace sb
