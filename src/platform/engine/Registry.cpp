#include "platform/engine/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/GameObject.h"

namespace sb {

const char* fieldKindName(FieldKind k) {
    switch (k) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "a 2D vector [x, y]";
    case FieldKind::Vec3: return "a 3D vector [x, y, z]";
    case FieldKind::Color: return "a colour [r, g, b] or [r, g, b, a]";
    case FieldKind::Enum: return "one of the names";
    case FieldKind::Sprite: return "a sprite name or null";
    case FieldKind::SpriteArray: return "an array of sprite names";
    case FieldKind::Clip: return "a sound name or null";
    case FieldKind::ClipArray: return "an array of sound names";
    case FieldKind::Object: return "an object path, {\"prefab\": NAME} or null";
    case FieldKind::ObjectArray: return "an array of object paths or {\"prefab\": NAME}";
    case FieldKind::ComponentRef: return "an object path or null";
    case FieldKind::ComponentArray: return "an array of object paths";
    case FieldKind::Handlers: return "an array of {\"target\", \"component\", \"handler\", \"arg\"}";
    case FieldKind::Json: return "JSON data";
    }
    return "?";
}

std::string demangledName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : t.name();
    std::free(d);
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

std::unique_ptr<Component> Registry::create(const TypeInfo& t) const { return t.factory(); }

namespace {
template <class V> void copyAs(const FieldInfo& f, Component* from, Component* to) {
    *static_cast<V*>(f.addr(to)) = *static_cast<V*>(f.addr(from));
}
} // namespace

void copyFields(const TypeInfo& t, Component* from, Component* to, const RefRemap* remap) {
    auto mapObject = [&](const ObjectRef& r) -> ObjectRef {
        GameObject* g = r.get();
        if (g && remap && remap->object) g = remap->object(g);
        return ObjectRef(g);
    };
    for (const FieldInfo& f : t.fields) {
        switch (f.kind) {
        case FieldKind::Bool: copyAs<bool>(f, from, to); break;
        case FieldKind::Int:
        case FieldKind::Enum: copyAs<int>(f, from, to); break;
        case FieldKind::Float: copyAs<float>(f, from, to); break;
        case FieldKind::String: copyAs<std::string>(f, from, to); break;
        case FieldKind::Vec2: copyAs<Vec2>(f, from, to); break;
        case FieldKind::Vec3: copyAs<Vec3>(f, from, to); break;
        case FieldKind::Color: copyAs<Color>(f, from, to); break;
        case FieldKind::Sprite: copyAs<SpritePtr>(f, from, to); break;
        case FieldKind::SpriteArray: copyAs<std::vector<SpritePtr>>(f, from, to); break;
        case FieldKind::Clip: copyAs<ClipPtr>(f, from, to); break;
        case FieldKind::ClipArray: copyAs<std::vector<ClipPtr>>(f, from, to); break;
        case FieldKind::Object:
            *static_cast<ObjectRef*>(f.addr(to)) = mapObject(*static_cast<ObjectRef*>(f.addr(from)));
            break;
        case FieldKind::ObjectArray: {
            auto& src = *static_cast<std::vector<ObjectRef>*>(f.addr(from));
            auto& dst = *static_cast<std::vector<ObjectRef>*>(f.addr(to));
            dst.clear();
            dst.reserve(src.size());
            for (auto& r : src) dst.push_back(mapObject(r));
            break;
        }
        case FieldKind::Json: copyAs<JsonValue>(f, from, to); break;
        case FieldKind::Handlers: {
            auto& src = *static_cast<std::vector<HandlerBinding>*>(f.addr(from));
            auto& dst = *static_cast<std::vector<HandlerBinding>*>(f.addr(to));
            dst = src;
            for (auto& b : dst) b.target = mapObject(b.target);
            break;
        }
        case FieldKind::ComponentRef:
        case FieldKind::ComponentArray: {
            std::vector<ComponentRef> refs = f.readRefs(from);
            if (remap && remap->component)
                for (auto& r : refs)
                    if (Component* c = r.get()) r = ComponentRef(remap->component(c));
            f.writeRefs(to, refs);
            break;
        }
        }
    }
}

} // namespace sb

namespace sb {

bool invokeHandlerOn(GameObject& object, const std::string& handler, const std::string& arg) {
    for (Component* c : object.components()) {
        if (const HandlerInfo* h = c->type().handler(handler)) {
            h->call(c, arg);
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
        if (!h) return false;
        h->call(c, b.arg);
        return true;
    }
    return false;
}

} // namespace sb
