#pragma once
// The hand-off from other threads to the main thread. Finished downloads, decoded pictures and
// the ads SDK's events are posted here from any thread; the frame loop runs them at one fixed
// point of the frame (its very start, before input), in the order they were posted, so game code
// never runs inside a handler, a physics callback or off the main thread.
//
//   engine.mainThread().post([this] { loaded = true; }, this); // dropped if `this` is destroyed
#include <cassert>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Handle.h"

namespace sb {

/// Whom a posted item is for. An item with an owner runs only if its owner still exists when the
/// item is due; a result whose component or object was destroyed meanwhile is dropped. The handle is
/// generational, so a slot reused by a newer object never passes for the old one.
///
/// Make an owner on the main thread (handles read the engine's slot tables); copying it to another
/// thread and back is fine.
class PostOwner {
  public:
    /// No owner: the item always runs.
    PostOwner() = default;
    PostOwner(std::nullptr_t) {}
    PostOwner(ObjectRef object) : object_(object), kind_(Kind::Object) {}
    PostOwner(ComponentRef component) : component_(component), kind_(Kind::Component) {}
    PostOwner(const GameObject* object) : PostOwner(ObjectRef(object)) {}
    PostOwner(const Component* component) : PostOwner(ComponentRef(component)) {}

    /// Main thread only. True without an owner, else while the owner exists.
    bool alive() const {
        switch (kind_) {
        case Kind::None:
            return true;
        case Kind::Object:
            return bool(object_);
        case Kind::Component:
            return bool(component_);
        }
        return false;
    }

  private:
    enum class Kind : unsigned char { None, Object, Component };
    ObjectRef object_;
    ComponentRef component_;
    Kind kind_ = Kind::None;
};

class MainThreadQueue {
  public:
    /// The thread that makes the queue (the engine's) is the main thread.
    MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}
    ~MainThreadQueue() { close(); }
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Any thread. Queues `fn` for the next drain. After close() the item is dropped at once (and
    /// destroyed on the calling thread).
    void post(std::function<void()> fn, PostOwner owner = {});

    /// Main thread only. Runs, in posting order, every item posted before the call whose owner is
    /// still there, and drops the others. Items posted while it runs (by the items themselves or by
    /// other threads) wait for the next drain, so a handler that posts again cannot stall the frame.
    /// Returns the number of items run.
    size_t drain();

    /// Main thread only. Drops every pending item without running it; later posts are dropped on
    /// arrival. The engine closes its queue when it shuts down, after its workers have stopped.
    void close();

    /// Any thread: items waiting for the next drain.
    size_t pending() const;

    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    /// A cheap check for main-thread-only functions; compiled out of release builds.
    void assertMainThread() const { assert(onMainThread() && "called off the main thread"); }

  private:
    struct Item {
        std::function<void()> fn;
        PostOwner owner;
    };
    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    std::vector<Item> running_; // main thread only: the batch being drained, kept for its capacity
    bool closed_ = false;
};

} // namespace sb
