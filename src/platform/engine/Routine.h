#pragma once
// Timed routines: C++20 coroutines that wait seconds, a frame or a condition and are resumed on the
// main thread at the start of a frame, before its input, physics and per-frame steps, so a frame
// acts on and shows what its routines set. A routine belongs to the component that started it and
// ends when that component is destroyed or its object is deactivated; it is never resumed after.
//
//   Routine Stick::CanMinusTrue() {
//       co_await wait(0.2f);
//       canMinus = true;
//   }
//   ... startRoutine(CanMinusTrue());
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's libc++ still has coroutines under their pre-standard name only.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace std
#endif
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/engine/Handle.h"

namespace sb {

class Component;
class RoutinePool;

/// Sanitizer builds give every frame its own heap block, so AddressSanitizer sees a frame used
/// after it was freed; other builds reuse frames through the engine's RoutinePool.
#if defined(STICKBOX_SANITIZE) || defined(__SANITIZE_ADDRESS__)
inline constexpr bool kRoutinePoolEnabled = false;
#else
inline constexpr bool kRoutinePoolEnabled = true;
#endif

namespace detail {
/// The pool of the engine the component's object lives in, or nullptr outside a scene.
RoutinePool* routinePoolOf(const Component& c);
void* allocateFrame(RoutinePool* pool, std::size_t size);
void freeFrame(void* p, std::size_t size);
} // namespace detail

class Routine {
  public:
    struct promise_type {
        enum class Wait : uint8_t { None, Seconds, Frame, Until };
        Wait wait = Wait::None;
        bool running = false;   // being resumed right now
        bool cancelled = false; // ended while running: whoever resumed it destroys it on return
        double seconds = 0;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // A component's member routine gets its frame from its engine's pool (the compiler passes
        // the object first), so the periodic chains (each pass starts the next) allocate nothing
        // once warmed up. Other routines use the heap.
        static void* operator new(std::size_t size, const Component& self, auto&...) {
            return detail::allocateFrame(detail::routinePoolOf(self), size);
        }
        static void* operator new(std::size_t size) { return detail::allocateFrame(nullptr, size); }
        static void operator delete(void* p, std::size_t size) { detail::freeFrame(p, size); }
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

/// Frames of finished routines kept for reuse, in 64-byte size classes up to 4 KB. One per engine:
/// two engines in one process share no frames. Every routine's frame must be gone before its
/// engine's pool is (the scenes end their routines first).
class RoutinePool {
  public:
    RoutinePool() = default;
    ~RoutinePool();
    RoutinePool(const RoutinePool&) = delete;
    RoutinePool& operator=(const RoutinePool&) = delete;

    void* allocate(std::size_t bytes);
    void release(void* block, std::size_t bytes);
    /// Freed blocks waiting for reuse.
    size_t cachedBlocks() const { return cached_; }

  private:
    static constexpr std::size_t kGrain = 64, kClasses = 64;
    struct FreeNode {
        FreeNode* next;
    };
    FreeNode* free_[kClasses] = {};
    size_t cached_ = 0;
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
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Frame;
    }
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

/// Resumes on the first frame at least `seconds` of scene time later (never in the same frame). A
/// wait that ends exactly at a frame's time is over on that frame: 12 frames of 1/60 s end a
/// wait(0.2f), however the float frame times add up.
inline WaitSeconds wait(float seconds) {
    return {double(seconds)};
}
/// Resumes on the next frame.
inline WaitFrame nextFrame() {
    return {};
}
/// Resumes on the first later frame on which the condition holds (checked once per frame).
inline WaitUntil waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

/// Runs the routines of one scene. Cost per frame is linear in the number of pending routines.
class RoutineScheduler {
  public:
    /// Slack on waits, in seconds: far below any frame's length, far above the rounding of float
    /// waits and of float frame times summed in double.
    static constexpr double kTimeSlack = 1e-4;

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { clear(); }

    /// Runs the routine up to its first wait and keeps it, owned by `owner`, if it did not finish
    /// and its owner still runs (the first part may have deactivated the object).
    void start(Routine routine, Component* owner);
    /// Ends every routine of `owner` without resuming it (the component is being destroyed or its
    /// object deactivated). A routine that is running right now ends when it next suspends.
    void endOwnedBy(const Component* owner);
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
        Component* owner = nullptr; // ended eagerly with it, so never dangling while h is set
        double wake = 0;
        uint64_t frame = 0; // frame in which it last suspended
    };
    void schedule(Entry& e);
    /// Resumes h once; false when it finished or was ended meanwhile (its frame is then destroyed).
    bool resume(Routine::Handle h);
    void drop(Entry& e);
    std::vector<Entry> entries_;
    double now_ = 0;
    uint64_t frame_ = 0;
    size_t live_ = 0;
};

} // namespace sb
