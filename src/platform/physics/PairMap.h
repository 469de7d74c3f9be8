#pragma once
// A map from collider-pair keys to small values, kept in one flat array: Box2D reports thousands
// of contacts beginning and ending in a blast's step, and a node per pair (as std::unordered_map
// makes) would allocate for each. The array grows only when the pairs held outgrow it, so a scene
// whose items exist allocates nothing more here.
#include <cstdint>
#include <utility>
#include <vector>

namespace sb {

/// Keys are never 0 (colliders are numbered from 1); 0 marks an empty slot.
template <class V> class PairMap {
  public:
    size_t size() const { return size_; }

    /// The value for the key, or null.
    V* find(uint64_t key) {
        if (slots_.empty()) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (slots_[i].key == 0) return nullptr;
        }
    }

    /// The key's value, made from `value` when the key is new; the flag says whether it was.
    std::pair<V*, bool> tryEmplace(uint64_t key, V value) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(key);
        for (; slots_[i].key != 0; i = (i + 1) & mask())
            if (slots_[i].key == key) return {&slots_[i].value, false};
        slots_[i] = {key, value};
        ++size_;
        return {&slots_[i].value, true};
    }

    void erase(uint64_t key) {
        if (slots_.empty()) return;
        size_t i = home(key);
        for (; slots_[i].key != key; i = (i + 1) & mask())
            if (slots_[i].key == 0) return;
        // Shift later entries of the run back into the hole, so no tombstones pile up.
        for (size_t j = (i + 1) & mask(); slots_[j].key != 0; j = (j + 1) & mask()) {
            const size_t h = home(slots_[j].key);
            // The entry at j may move to i when its home does not lie in (i, j] (cyclically).
            if (((j - h) & mask()) >= ((j - i) & mask())) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {};
        --size_;
    }

  private:
    struct Slot {
        uint64_t key = 0;
        V value{};
    };
    size_t mask() const { return slots_.size() - 1; }
    size_t home(uint64_t key) const {
        // splitmix64's finaliser: the two serials in a key are small and close together.
        key ^= key >> 30;
        key *= 0xbf58476d1ce4e5b9ull;
        key ^= key >> 27;
        key *= 0x94d049bb133111ebull;
        key ^= key >> 31;
        return size_t(key) & mask();
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        size_ = 0;
        for (const Slot& s : old)
            if (s.key != 0) tryEmplace(s.key, s.value);
    }

    std::vector<Slot> slots_;
    size_t size_ = 0;
};

} // namespace sb
