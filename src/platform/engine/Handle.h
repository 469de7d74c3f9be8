#pragma once
// Handles to objects and components. A handle names a slot and the slot's generation; once the
// target is destroyed the generation moves on and the handle reads as none. Resolving is O(1) and
// never touches freed memory.
#include <cstdint>
#include <vector>

namespace sb {

class GameObject;
class Component;

namespace detail {
template <class T> struct SlotTable {
    struct Slot {
        T* ptr = nullptr;
        uint32_t gen = 1;
    };
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used, so {0, 0} is the none handle
    std::vector<uint32_t> freeList;

    uint32_t acquire(T* p) {
        uint32_t i;
        if (!freeList.empty()) {
            i = freeList.back();
            freeList.pop_back();
        } else {
            i = uint32_t(slots.size());
            slots.push_back({});
        }
        slots[i].ptr = p;
        return i;
    }
    void release(uint32_t i) {
        slots[i].ptr = nullptr;
        ++slots[i].gen;
        freeList.push_back(i);
    }
    T* resolve(uint32_t i, uint32_t gen) const {
        return (i < slots.size() && slots[i].gen == gen) ? slots[i].ptr : nullptr;
    }
};
} // namespace detail

class Registry;
class Log;

/// What the objects of one engine share: the slot tables their handles resolve through, the
/// component registry and the log. The engine owns one and outlives every object made in it;
/// nothing here is process-wide, so two engines in one process never see each other's objects.
struct ObjectContext {
    ObjectContext(Registry& r, Log& l) : registry(r), log(l) {}
    ObjectContext(const ObjectContext&) = delete;
    ObjectContext& operator=(const ObjectContext&) = delete;
    detail::SlotTable<GameObject> objects;
    detail::SlotTable<Component> components;
    Registry& registry;
    Log& log;
};

/// A reference to a scene object (or object template). Reads as none once the object is destroyed.
/// A handle resolves through the slot table of its object's engine, so it must not outlive that engine.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* o);
    GameObject* get() const { return table_ ? table_->resolve(index_, gen_) : nullptr; }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const GameObject* o) const { return get() == o; }

  private:
    const detail::SlotTable<GameObject>* table_ = nullptr;
    uint32_t index_ = 0, gen_ = 0;
};

/// Untyped reference to a component; `Ref<T>` adds the type.
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(const Component* c);
    Component* get() const { return table_ ? table_->resolve(index_, gen_) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

  protected:
    const detail::SlotTable<Component>* table_ = nullptr;
    uint32_t index_ = 0, gen_ = 0;
};

template <class T> class Ref : public ComponentRef {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* c) : ComponentRef(c) {}
    T* get() const { return static_cast<T*>(ComponentRef::get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
};

} // namespace sb
