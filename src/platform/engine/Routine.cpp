#include "platform/engine/Routine.h"

#include <new>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace sb {

namespace {
// Pooled frames start with the pool they came from, so freeing needs no look-up; the header keeps
// the frame at the heap's own alignment.
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kHeader >= sizeof(RoutinePool*));

RoutinePool*& headerOf(void* block) {
    return *static_cast<RoutinePool**>(block);
}
} // namespace

namespace detail {

void* allocateFrame(RoutinePool* pool, std::size_t size) {
    if constexpr (!kRoutinePoolEnabled) {
        (void)pool;
        return ::operator new(size);
    } else {
        void* block = pool ? pool->allocate(size + kHeader) : ::operator new(size + kHeader);
        headerOf(block) = pool;
        return static_cast<char*>(block) + kHeader;
    }
}

void freeFrame(void* p, std::size_t size) {
    if constexpr (!kRoutinePoolEnabled) {
        (void)size;
        ::operator delete(p);
    } else {
        void* block = static_cast<char*>(p) - kHeader;
        if (RoutinePool* pool = headerOf(block))
            pool->release(block, size + kHeader);
        else
            ::operator delete(block);
    }
}

} // namespace detail

RoutinePool::~RoutinePool() {
    for (FreeNode*& head : free_)
        while (FreeNode* n = head) {
            head = n->next;
            ::operator delete(n);
        }
}

void* RoutinePool::allocate(std::size_t bytes) {
    std::size_t c = (bytes + kGrain - 1) / kGrain;
    if (c >= kClasses) return ::operator new(bytes);
    if (FreeNode* n = free_[c]) {
        free_[c] = n->next;
        --cached_;
        return n;
    }
    return ::operator new(c* kGrain);
}

void RoutinePool::release(void* block, std::size_t bytes) {
    std::size_t c = (bytes + kGrain - 1) / kGrain;
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* n = static_cast<FreeNode*>(block);
    n->next = free_[c];
    free_[c] = n;
    ++cached_;
}

namespace {
/// Whether a routine of `c` may go on: its component is not destroyed, its object is active and
/// not about to be destroyed.
bool ownerRuns(const Component& c) {
    const GameObject& o = c.gameObject();
    return !o.destroyPending() && o.activeInHierarchy();
}
} // namespace

void RoutineScheduler::schedule(Entry& e) {
    auto& p = e.h.promise();
    e.frame = frame_;
    e.wake = p.wait == Routine::promise_type::Wait::Seconds ? now_ + p.seconds : now_;
}

bool RoutineScheduler::resume(Routine::Handle h) {
    auto& p = h.promise();
    p.running = true;
    h.resume();
    p.running = false;
    if (h.done() || p.cancelled) {
        h.destroy();
        return false;
    }
    return true;
}

void RoutineScheduler::drop(Entry& e) {
    e.h.destroy();
    e.h = nullptr;
    --e.owner->routineCount_;
    e.owner = nullptr;
    --live_;
}

void RoutineScheduler::start(Routine routine, Component* owner) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!resume(h)) return;
    // The first part may have ended its owner's run (deactivated or destroyed the object); the
    // routine is not in the list yet, so endOwnedBy could not reach it.
    if (owner->destroyed_ || !ownerRuns(*owner)) {
        h.destroy();
        return;
    }
    Entry e{h, owner};
    schedule(e);
    entries_.push_back(e);
    ++owner->routineCount_;
    ++live_;
}

void RoutineScheduler::endOwnedBy(const Component* owner) {
    if (!owner->routineCount_) return;
    for (Entry& e : entries_) {
        if (!e.h || e.owner != owner) continue;
        if (e.h.promise().running) {
            // Destroying the frame that is executing would pull the stack from under it.
            e.h.promise().cancelled = true;
            continue;
        }
        drop(e);
    }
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
        // Owners end their routines as they go; this only guards a destruction still pending.
        if (!ownerRuns(*e.owner)) {
            drop(e);
            continue;
        }
        if (e.frame >= frame) continue;
        // A condition may start routines, which moves the entries: hold the handle, not e.
        Routine::Handle h = e.h;
        auto& p = h.promise();
        bool due = false;
        switch (p.wait) {
        case W::None:
        case W::Frame:
            due = true;
            break;
        case W::Seconds:
            due = now + kTimeSlack >= e.wake;
            break;
        case W::Until:
            due = !p.until || p.until();
            break;
        }
        // A condition with side effects may even have ended this routine's owner.
        if (!due || entries_[i].h != h) continue;
        p.wait = W::None;
        p.until = nullptr;
        bool goesOn = resume(h);
        Entry& again = entries_[i];
        if (goesOn) {
            schedule(again);
        } else {
            again.h = nullptr;
            --again.owner->routineCount_;
            again.owner = nullptr;
            --live_;
        }
    }
    // Drop finished entries, keeping the order of the rest.
    if (live_ * 2 < entries_.size() || live_ == 0) {
        size_t w = 0;
        for (size_t r = 0; r < entries_.size(); ++r)
            if (entries_[r].h) entries_[w++] = entries_[r];
        entries_.resize(w);
    }
}

void RoutineScheduler::clear() {
    for (Entry& e : entries_)
        if (e.h) drop(e);
    entries_.clear();
    live_ = 0;
}

} // namespace sb
