#pragma once
// One engine's list of component types: name, factory, reflected fields and handlers. Scene files
// create components by name and set their fields through it; clicks and animation events call
// handlers by name; cloning and state dumps copy and read every reflected field.
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/WorldScale.h"

namespace sb {

/// One binding of a UI event to a handler: `handler` of the first `component` on `target`.
struct HandlerBinding {
    ObjectRef target;
    std::string component;
    std::string handler;
    std::string arg;
};
/// Structured data as written in the file, shared between clones.
using JsonValue = std::shared_ptr<const nlohmann::json>;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum, // an int-sized enum, written by name in files
    Sprite,
    SpriteArray,
    Clip,
    ClipArray,
    Object, // a scene object or an object template
    ObjectArray,
    ComponentRef, // a component of a given type (or derived)
    ComponentArray,
    Handlers, // UI click bindings: target object, component type, handler name, argument
    Json,     // structured data kept as parsed (animation clips)
};
const char* fieldKindName(FieldKind k);

/// The values a number field (or each part of a vector field) accepts from a file: lo to hi, lo
/// itself excluded when `openLo`. Fields without one get the loader's general limits.
struct NumberRange {
    double lo, hi;
    bool openLo = false;
    bool contains(double v) const { return (openLo ? v > lo : v >= lo) && v <= hi; }
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    /// Address of the field in a component of the owning type (plain kinds and Object refs).
    std::function<void*(Component*)> addr;
    // Component refs: type-erased read/write of the (single or array) value.
    std::function<std::vector<ComponentRef>(Component*)> readRefs;
    std::function<void(Component*, const std::vector<ComponentRef>&)> writeRefs;
    std::function<bool(const Component*)> accepts; ///< whether a component fits the ref's type
    std::string refTypeName;                       ///< for messages: "Collider2D"
    std::vector<std::string> enumNames;
    std::optional<NumberRange> range;
};

struct HandlerInfo {
    enum class Arg { None, String, Int, Float };
    std::string name;
    Arg arg = Arg::None;
    /// Calls the handler; the argument string is converted for Int and Float handlers.
    std::function<void(Component*, const std::string&)> call;
};

namespace detail {
uint32_t newTypeIndex();
/// A small integer for each C++ class that components (or a scene's extensions) are looked up by,
/// from 1, given on first use. Like typeid it names a class of the program, not anything of an
/// engine: what each engine's component types are known to be is kept in its own registry
/// (TypeInfo::kinship).
template <class T> uint32_t typeIndex() {
    static const uint32_t id = newTypeIndex();
    return id;
}
enum : uint8_t { kKinUnknown = 0, kKinYes = 1, kKinNo = 2 };
} // namespace detail

struct TypeInfo {
    std::string name;
    /// detail::typeIndex of the registered class (0 for an entry made by typeOf).
    uint32_t id = 0;
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    const FieldInfo* field(std::string_view n) const;
    const HandlerInfo* handler(std::string_view n) const;
    /// Whether a component of this type is also one of the class with a given type id, by id: the
    /// answer of one dynamic_cast, remembered (detail::kKin...).
    mutable std::vector<uint8_t> kinship;
};

std::string demangledName(const std::type_info& t);

template <class T> class TypeBuilder;

class Registry {
  public:
    /// Registers a component type under its file name. Registering a name twice replaces it.
    template <class T> TypeBuilder<T> add(std::string name);
    const TypeInfo* find(std::string_view name) const;
    /// Every registered type, in registration order.
    std::vector<const TypeInfo*> all() const { return order_; }
    /// The type of a component; types never registered get an entry without fields.
    const TypeInfo& typeOf(const Component& c);
    /// A new component of the given type with default field values.
    std::unique_ptr<Component> create(const TypeInfo& t) const;
    /// The kinship table of a component's type, or nullptr before it has one (componentAs).
    static std::vector<uint8_t>* kinshipOf(const Component& c) {
        return c.type_ ? &c.type_->kinship : nullptr;
    }

  private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::vector<const TypeInfo*> order_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<TypeInfo>> unregistered_;
    template <class T> friend class TypeBuilder;
    TypeInfo& insert(std::string name);
};

/// The component as a T (its own class or one derived from it), or nullptr: what dynamic_cast
/// answers, found by the component type's table instead (one dynamic_cast per type and T). Main
/// thread only.
template <class T> T* componentAs(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Component, T> && requires(Component * p) { static_cast<T*>(p); }) {
        const uint32_t id = detail::typeIndex<std::remove_cv_t<T>>();
        std::vector<uint8_t>* table = Registry::kinshipOf(*c);
        if (!table) return dynamic_cast<T*>(c); // not attached to an object yet
        std::vector<uint8_t>& kin = *table;
        if (id < kin.size() && kin[id] != detail::kKinUnknown)
            return kin[id] == detail::kKinYes ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        if (id >= kin.size()) kin.resize(id + 1, detail::kKinUnknown);
        kin[id] = t ? detail::kKinYes : detail::kKinNo;
        return t;
    } else {
        // Interfaces that are not components themselves: a cross cast.
        return dynamic_cast<T*>(c);
    }
}
template <class T> const T* componentAs(const Component* c) {
    return componentAs<const T>(const_cast<Component*>(c));
}

namespace detail {
template <class M> struct FieldTraits { static constexpr bool known = false; };
#define SB_FIELD_KIND(Type, Kind)                                                                            \
    template <> struct FieldTraits<Type> {                                                                   \
        static constexpr bool known = true;                                                                  \
        static constexpr FieldKind kind = FieldKind::Kind;                                                   \
    };
SB_FIELD_KIND(bool, Bool)
SB_FIELD_KIND(int, Int)
SB_FIELD_KIND(float, Float)
SB_FIELD_KIND(std::string, String)
SB_FIELD_KIND(sb::Vec2, Vec2)
SB_FIELD_KIND(sb::Vec3, Vec3)
SB_FIELD_KIND(sb::Color, Color)
SB_FIELD_KIND(SpritePtr, Sprite)
SB_FIELD_KIND(std::vector<SpritePtr>, SpriteArray)
SB_FIELD_KIND(ClipPtr, Clip)
SB_FIELD_KIND(std::vector<ClipPtr>, ClipArray)
SB_FIELD_KIND(ObjectRef, Object)
SB_FIELD_KIND(std::vector<ObjectRef>, ObjectArray)
SB_FIELD_KIND(std::vector<HandlerBinding>, Handlers)
SB_FIELD_KIND(JsonValue, Json)
#undef SB_FIELD_KIND
template <class U> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
template <class U> struct IsRefVec : std::false_type {};
template <class U> struct IsRefVec<std::vector<Ref<U>>> : std::true_type { using Target = U; };
} // namespace detail

template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}

    /// A reflected field. Every field type of FieldKind is deduced from the member's type.
    template <class M> TypeBuilder& field(std::string name, M T::*member) {
        return fieldAt<M>(std::move(name), [member](T& t) -> M& { return t.*member; });
    }
    /// A reflected field kept in a member struct of the class (fields grouped by what they are
    /// for): files, clones and dumps still name it on its own.
    template <class S, class M> TypeBuilder& field(std::string name, S T::*group, M S::*member) {
        return fieldAt<M>(std::move(name), [group, member](T& t) -> M& { return (t.*group).*member; });
    }
    /// A reflected field that is element `index` of a member array: numbered fields of files
    /// ("page1".."page7") kept as one array in the class.
    template <class M, size_t N>
    TypeBuilder& field(std::string name, std::array<M, N> T::*array, size_t index) {
        return fieldAt<M>(std::move(name), [array, index](T& t) -> M& { return (t.*array).at(index); });
    }
    /// An enum field written by name in files; names[i] is the enumerator with value i.
    template <class M>
    TypeBuilder& enumField(std::string name, M T::*member, std::vector<std::string> names) {
        field(std::move(name), member);
        t_.fields.back().enumNames = std::move(names);
        return *this;
    }

    /// Limits the last field's values in files to lo..hi (each part, for a vector).
    TypeBuilder& range(double lo, double hi) {
        t_.fields.back().range = NumberRange{lo, hi, false};
        return *this;
    }
    /// Limits the last field's values in files to more than 0, up to hi (sizes, radii).
    TypeBuilder& positive(double hi) {
        t_.fields.back().range = NumberRange{0, hi, true};
        return *this;
    }

    TypeBuilder& handler(std::string name, void (T::*fn)()) {
        t_.handlers.push_back({std::move(name), HandlerInfo::Arg::None,
                               [fn](Component* c, const std::string&) { (static_cast<T*>(c)->*fn)(); }});
        return *this;
    }
    TypeBuilder& handler(std::string name, void (T::*fn)(std::string)) {
        t_.handlers.push_back({std::move(name), HandlerInfo::Arg::String,
                               [fn](Component* c, const std::string& a) { (static_cast<T*>(c)->*fn)(a); }});
        return *this;
    }
    TypeBuilder& handler(std::string name, void (T::*fn)(const std::string&)) {
        t_.handlers.push_back({std::move(name), HandlerInfo::Arg::String,
                               [fn](Component* c, const std::string& a) { (static_cast<T*>(c)->*fn)(a); }});
        return *this;
    }
    TypeBuilder& handler(std::string name, void (T::*fn)(int)) {
        t_.handlers.push_back(
            {std::move(name), HandlerInfo::Arg::Int,
             [fn](Component* c, const std::string& a) { (static_cast<T*>(c)->*fn)(std::atoi(a.c_str())); }});
        return *this;
    }
    TypeBuilder& handler(std::string name, void (T::*fn)(float)) {
        t_.handlers.push_back(
            {std::move(name), HandlerInfo::Arg::Float, [fn](Component* c, const std::string& a) {
                 (static_cast<T*>(c)->*fn)(float(std::atof(a.c_str())));
             }});
        return *this;
    }

  private:
    /// A reflected field whose storage `at` finds in a component of this type.
    template <class M, class At> TypeBuilder& fieldAt(std::string name, At at) {
        FieldInfo f;
        f.name = std::move(name);
        if constexpr (detail::FieldTraits<M>::known) {
            f.kind = detail::FieldTraits<M>::kind;
            f.addr = [at](Component* c) -> void* { return &at(*static_cast<T*>(c)); };
        } else if constexpr (detail::IsRef<M>::value) {
            using U = typename detail::IsRef<M>::Target;
            f.kind = FieldKind::ComponentRef;
            f.readRefs = [at](Component* c) { return std::vector<ComponentRef>{at(*static_cast<T*>(c))}; };
            f.writeRefs = [at](Component* c, const std::vector<ComponentRef>& v) {
                at(*static_cast<T*>(c)) = v.empty() ? Ref<U>() : Ref<U>(static_cast<U*>(v[0].get()));
            };
            setAccepts<U>(f);
        } else if constexpr (detail::IsRefVec<M>::value) {
            using U = typename detail::IsRefVec<M>::Target;
            f.kind = FieldKind::ComponentArray;
            f.readRefs = [at](Component* c) {
                auto& v = at(*static_cast<T*>(c));
                return std::vector<ComponentRef>(v.begin(), v.end());
            };
            f.writeRefs = [at](Component* c, const std::vector<ComponentRef>& v) {
                auto& out = at(*static_cast<T*>(c));
                out.clear();
                for (auto& r : v)
                    out.push_back(Ref<U>(static_cast<U*>(r.get())));
            };
            setAccepts<U>(f);
        } else if constexpr (std::is_enum_v<M>) {
            static_assert(sizeof(M) == sizeof(int), "enum fields must be int-sized");
            f.kind = FieldKind::Enum;
            f.addr = [at](Component* c) -> void* { return &at(*static_cast<T*>(c)); };
        } else {
            static_assert(detail::FieldTraits<M>::known, "field type cannot be reflected");
        }
        t_.fields.push_back(std::move(f));
        return *this;
    }
    template <class U> static void setAccepts(FieldInfo& f) {
        f.accepts = [](const Component* c) { return componentAs<U>(c) != nullptr; };
        f.refTypeName = demangledName(typeid(U));
    }
    TypeInfo& t_;
};

template <class T> TypeBuilder<T> Registry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& t = insert(std::move(name));
    t.id = detail::typeIndex<T>();
    byType_[std::type_index(typeid(T))] = &t;
    t.factory = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(t);
    // Each class declares its own fields beside its code; a class without reflect has none.
    if constexpr (requires(TypeBuilder<T> & x) { T::reflect(x); }) T::reflect(b);
    return b;
}

/// Copies every reflected field from one component to another of the same type. References are
/// passed through `remap` first, so a clone's references point at the clone's own parts.
struct RefRemap {
    std::function<GameObject*(GameObject*)> object;
    std::function<Component*(Component*)> component;
};
void copyFields(const TypeInfo& t, Component* from, Component* to, const RefRemap* remap);

/// Calls a bound handler; false (and nothing called) when the target, component or handler is gone.
bool invokeHandler(const HandlerBinding& b);
/// Calls `handler` on the first component of `object` that has it (animation events).
bool invokeHandlerOn(GameObject& object, const std::string& handler, const std::string& arg);

} // namespace sb
