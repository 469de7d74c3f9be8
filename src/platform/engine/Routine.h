#pragma once
// Timed routines: C++20 coroutines that wait seconds, a frame or a condition and are resumed on the
// main thread after the frame's per-frame steps. A routine belongs to its component's object and
// ends with it; it is never resumed after the object is destroyed.
//
//   Routine Stick::CanMinusTrue() {
//       co_await wait(0.2f);
//       canMinus = true;
//   }
//   ... startRoutine(CanMinusTrue());
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/engine/Handle.h"

namespace sb {

class Routine {
  public:
    struct promise_type {
        enum class Wait : uint8_t { None, Seconds, Frame, Until };
        Wait wait = Wait::None;
        double seconds = 0;
        std::function<bool()> until;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from a size-bucketed free list, so the periodic chains (each pass starts the
        // next) allocate nothing once warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::promise_type::Wait::Frame; }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::promise_type::Wait::Until;
        h.promise().until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

/// Resumes on the first frame at least `seconds` of scene time later (never in the same frame).
inline WaitSeconds wait(float seconds) { return {double(seconds)}; }
/// Resumes on the next frame.
inline WaitFrame nextFrame() { return {}; }
/// Resumes on the first later frame on which the condition holds (checked once per frame).
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

/// Runs the routines of one scene. Cost per frame is linear in the number of pending routines.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { clear(); }

    /// Runs the routine up to its first wait and keeps it if it did not finish.
    void start(Routine routine, const GameObject* owner);
    /// The scene's clock, set at the start of each frame; waits count from it.
    void setClock(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    /// Resumes every routine that is due at the current clock.
    void tick();
    /// Ends every routine without resuming it.
    void clear();
    size_t pending() const { return live_; }

  private:
    struct Entry {
        Routine::Handle h;
        ObjectRef owner;
        double wake = 0;
        uint64_t frame = 0; // frame in which it last suspended
    };
    void schedule(Entry& e);
    std::vector<Entry> entries_;
    double now_ = 0;
    uint64_t frame_ = 0;
    size_t live_ = 0;
};

} // namespace sb
