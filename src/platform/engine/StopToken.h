#pragma once
// std::stop_token and std::stop_source where the standard library has them; the web build's
// libc++ does not, so it gets the part this engine uses (request and ask, no callbacks).
#if __has_include(<stop_token>)
#include <stop_token>
#else
#include <atomic>
#include <memory>

namespace std {

class stop_token {
  public:
    stop_token() = default;
    bool stop_requested() const noexcept { return state_ && state_->load(); }
    bool stop_possible() const noexcept { return bool(state_); }

  private:
    friend class stop_source;
    explicit stop_token(std::shared_ptr<std::atomic<bool>> s) : state_(std::move(s)) {}
    std::shared_ptr<std::atomic<bool>> state_;
};

class stop_source {
  public:
    stop_source() : state_(std::make_shared<std::atomic<bool>>(false)) {}
    stop_token get_token() const noexcept { return stop_token(state_); }
    bool request_stop() noexcept { return !state_->exchange(true); }
    bool stop_requested() const noexcept { return state_->load(); }

  private:
    std::shared_ptr<std::atomic<bool>> state_;
};

} // namespace std
#endif
