#include "platform/engine/MainThreadQueue.h"

namespace sb {

void MainThreadQueue::post(std::function<void()> fn, PostOwner owner) {
    if (!fn) return;
    std::unique_lock lock(mutex_);
    if (closed_) {
        // Destroy what it holds outside the lock: its captures may post in their destructors.
        lock.unlock();
        fn = nullptr;
        return;
    }
    items_.push_back({std::move(fn), owner});
}

size_t MainThreadQueue::drain() {
    assertMainThread();
    // The two buffers trade places, so a steady frame loop allocates nothing here.
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return 0;
        running_.swap(items_);
    }
    size_t ran = 0;
    for (Item& item : running_) {
        // Checked when due, not when posted: the owner may have gone in the frames between.
        if (!item.owner.alive()) continue;
        item.fn();
        ++ran;
    }
    running_.clear();
    return ran;
}

void MainThreadQueue::close() {
    assertMainThread();
    std::vector<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(items_);
    }
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

} // namespace sb
