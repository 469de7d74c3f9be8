#pragma once
// Opening a link in the system browser. Every opener takes https:// links only, with the same
// check, so a link from a downloaded document can never open a local file or run a script. The
// real one uses SDL's platform opener (never a shell); a headless run only logs the link; tests
// record it.
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class Log;

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// Main thread only. Opens an https:// link (see openRefusal()); anything else is refused with
    /// a debug line in the log. False when refused or when the platform could not open it.
    bool open(std::string_view url);
    /// The engine's log, for refusals and the headless line; set by Engine::setUrlOpener.
    void setLog(const Log* log) { log_ = log; }

  protected:
    const Log* log_ = nullptr;
    /// Called with a link that passed the check.
    virtual bool launch(const std::string& url) = 0;
};

/// The system browser through SDL_OpenURL.
class SdlUrlOpener final : public UrlOpener {
  protected:
    bool launch(const std::string& url) override;
};

/// Headless runs: starts nothing, writes the line "open-url <url>" to the log (info level).
class LogUrlOpener final : public UrlOpener {
  protected:
    bool launch(const std::string& url) override;
};

/// Tests: keeps the links it was asked to open, in order.
class RecordingUrlOpener final : public UrlOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    bool launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

  private:
    std::vector<std::string> opened_;
};

} // namespace sb
