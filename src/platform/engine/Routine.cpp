#include "platform/engine/Routine.h"

#include <new>

#include "platform/engine/GameObject.h"

namespace sb {
namespace {
// Free lists of coroutine frames in 64-byte classes up to 4 KB; larger frames use the heap.
constexpr std::size_t kGrain = 64, kClasses = 64;
struct FreeNode {
    FreeNode* next;
};
FreeNode* g_free[kClasses] = {};
std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = classOf(size);
    if (c < kClasses) {
        if (FreeNode* n = g_free[c]) {
            g_free[c] = n->next;
            return n;
        }
        return ::operator new(c * kGrain);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t c = classOf(size);
    if (c < kClasses) {
        auto* n = static_cast<FreeNode*>(p);
        n->next = g_free[c];
        g_free[c] = n;
        return;
    }
    ::operator delete(p);
}

void RoutineScheduler::schedule(Entry& e) {
    auto& p = e.h.promise();
    e.frame = frame_;
    e.wake = p.wait == Routine::promise_type::Wait::Seconds ? now_ + p.seconds : now_;
}

void RoutineScheduler::start(Routine routine, const GameObject* owner) {
    Routine::Handle h = routine.release();
    if (!h) return;
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    Entry e{h, ObjectRef(owner)};
    schedule(e);
    entries_.push_back(std::move(e));
    ++live_;
}

void RoutineScheduler::tick() {
    const double now = now_;
    const uint64_t frame = frame_;
    using W = Routine::promise_type::Wait;
    // Routines started during this pass are appended and wait for a later frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.h) continue;
        GameObject* owner = e.owner.get();
        if (!owner || owner->destroyPending()) {
            e.h.destroy();
            e.h = nullptr;
            --live_;
            continue;
        }
        if (e.frame >= frame) continue;
        auto& p = e.h.promise();
        bool due = false;
        switch (p.wait) {
        case W::None:
        case W::Frame: due = true; break;
        case W::Seconds: due = now + 1e-6 >= e.wake; break;
        case W::Until: due = !p.until || p.until(); break;
        }
        if (!due) continue;
        p.wait = W::None;
        p.until = nullptr;
        Routine::Handle h = e.h;
        h.resume(); // may append to entries_, so e is not used after this
        Entry& again = entries_[i];
        if (h.done()) {
            h.destroy();
            again.h = nullptr;
            --live_;
        } else {
            schedule(again);
        }
    }
    // Drop finished entries, keeping the order of the rest.
    if (live_ * 2 < entries_.size() || live_ == 0) {
        size_t w = 0;
        for (size_t r = 0; r < entries_.size(); ++r)
            if (entries_[r].h) entries_[w++] = std::move(entries_[r]);
        entries_.resize(w);
    }
}

void RoutineScheduler::clear() {
    for (Entry& e : entries_)
        if (e.h) e.h.destroy();
    entries_.clear();
    live_ = 0;
}

} // namespace sb
