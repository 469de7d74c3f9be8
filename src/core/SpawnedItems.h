#pragma once
// The items spawned from the inventory, in spawn order: Display.globalList, and the one place that
// writes it. Spawning, delete-all, the bin, clearing one kind, the world's edge, undo and loading a
// save go through it, and the scene's item history (undo) hears of each spawn and of each removal
// before it happens. An entry whose item went another way (exploded, burnt, binned) reads as none
// and keeps its place until the list is compacted.
#include <cstddef>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace sb {
class GameObject;
class Scene;
} // namespace sb

namespace stickbox {

/// What hears of the spawned items' changes (the toolbar's undo, in the sandbox above).
class ItemHistory {
  public:
    /// `item` has just been spawned and listed.
    virtual void recordSpawn(sb::GameObject& item) = 0;
    /// Listed `items` are about to go together (the bin, delete-all, clearing one kind): one step.
    virtual void recordRemoval(const std::vector<sb::GameObject*>& items) = 0;

    /// The scene's history (the first found), or nullptr when it has none. Main thread.
    static ItemHistory* of(const sb::Scene& scene);

  protected:
    ~ItemHistory() = default;
};

class SpawnedItems {
  public:
    const std::vector<sb::ObjectRef>& list() const { return list_; }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    const sb::ObjectRef& operator[](size_t i) const { return list_[i]; }
    const sb::ObjectRef& at(size_t i) const { return list_.at(i); }
    const sb::ObjectRef& back() const { return list_.back(); }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

    /// A tap on an inventory slot spawned `item`: listed last, and the history hears of it.
    void add(sb::Scene& scene, sb::GameObject& item);
    /// `item` came back (undo, a snapshot): listed last, no history step.
    void restore(sb::GameObject& item);
    /// The item that just came back (listed last) returns to `place`, its entry before it went,
    /// when that entry is still empty (the bin leaves one); otherwise it stays last.
    void returnTo(const sb::GameObject& item, size_t place);

    /// The history hears that `items` are about to go as one step; whoever removes them does.
    void removing(sb::Scene& scene, const std::vector<sb::GameObject*>& items);
    /// Delete-all: every listed item goes, as one history step, and the list is empty.
    void removeAll(sb::Scene& scene);
    /// `items` go at once as one history step: their entries out, each hidden (even while time is
    /// held and the end-of-frame removal waits) and destroyed.
    void removeNow(sb::Scene& scene, const std::vector<sb::GameObject*>& items);
    /// `item` goes with no history step (undoing its spawn): its entry out, hidden and destroyed.
    void drop(sb::Scene& scene, sb::GameObject& item);
    /// Items past the world's corners go with no history step, and only their entries with them.
    /// Returns how many listed items are left.
    int removeOutside(sb::Scene& scene, sb::Vec2 min, sb::Vec2 max);

    /// The whole list, leaving it empty (a load builds the new items before the old go).
    std::vector<sb::ObjectRef> release();
    /// Puts a released list back (a load that failed half way).
    void replace(std::vector<sb::ObjectRef> list) { list_ = std::move(list); }
    void reserve(size_t n) { list_.reserve(n); }

  private:
    friend class Display; // reflects the list as its "globalList"
    std::vector<sb::ObjectRef> list_;
};

} // namespace stickbox
