/*
 * Keeps type entries at stable heap addresses, found by name or by C++ class, and calls handlers
 * through them. Registry::add() fills the entry insert() returns, while typeOf() makes a bare one
 * for a class never added. The invoke functions walk an object's components in order.
 */
#include "platform/engine/Registry.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

#include "platform/engine/GameObject.h"

namespace sb {

uint32_t detail::newTypeIndex() {
    // Atomic only because a class's first look-up may happen on any thread's first engine.
    static std::atomic<uint32_t> next{1};
    // Relaxed order is enough, since the number only has to be unique.
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string demangledName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : t.name();
    std::free(d);
    // Strips the leading namespace only: "sb::Lifetime" becomes "Lifetime".
    if (out.rfind("sb::", 0) == 0) out = out.substr(4);
    return out;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(std::string_view n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

TypeInfo& Registry::insert(std::string name) {
    auto& slot = types_[name];
    // A repeated name resets its entry in place, so pointers in order_ and byType_ stay valid and
    // it keeps its position.
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        order_.push_back(slot.get());
    } else {
        *slot = TypeInfo{};
    }
    slot->name = std::move(name);
    return *slot;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo& Registry::typeOf(const Component& c) {
    // typeid of a reference gives the dynamic class, so a derived component doesn't get its base's
    // entry.
    auto key = std::type_index(typeid(c));
    auto it = byType_.find(key);
    if (it != byType_.end()) return *it->second;
    auto t = std::make_unique<TypeInfo>();
    t->name = demangledName(typeid(c));
    TypeInfo* raw = t.get();
    unregistered_.push_back(std::move(t));
    byType_[key] = raw;
    return *raw;
}

std::unique_ptr<Component> Registry::create(const TypeInfo& t) const {
    // Needs an entry from add(): one made by typeOf() has an empty factory, and calling that
    // throws.
    return t.factory();
}

} // namespace sb

namespace sb {

bool invokeHandlerOn(GameObject& object, const std::string& handler, const std::string& arg) {
    for (Component* c : object.components()) {
        if (const HandlerInfo* h = c->type().handler(handler)) {
            h->call(c, arg);
            // Leaves the loop at once, so components changed by the handler cannot upset the
            // iteration.
            return true;
        }
    }
    return false;
}

bool invokeHandler(const HandlerBinding& b) {
    GameObject* o = b.target.get();
    if (!o) return false;
    for (Component* c : o->components()) {
        if (c->type().name != b.component) continue;
        const HandlerInfo* h = c->type().handler(b.handler);
        // The first component with the bound type name decides; later ones are not tried.
        if (!h) return false;
        h->call(c, b.arg);
        return true;
    }
    return false;
}

} // namespace sb
