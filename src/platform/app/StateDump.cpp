#include "platform/app/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"

namespace sb {

using nlohmann::json;

namespace {

/// A float as the shortest decimal that reads back to it, so 0.1f dumps as 0.1 and not as
/// 0.10000000149011612. Not-a-number and infinities have no JSON form: null.
json num(float v) {
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = 0;
    return std::strtod(buf, nullptr);
}

json vec(Vec2 v) {
    return json::array({num(v.x), num(v.y)});
}
json vec(Vec3 v) {
    return json::array({num(v.x), num(v.y), num(v.z)});
}

json objectRef(const GameObject* o) {
    if (!o) return nullptr;
    if (!o->scene()) return json{{"prefab", o->path()}};
    return o->path();
}

json spriteName(const SpritePtr& s) {
    return s ? json(s->name) : json(nullptr);
}
json clipName(const ClipPtr& c) {
    return c ? json(c->name) : json(nullptr);
}

json fieldValue(const FieldInfo& f, Component* c) {
    switch (f.kind) {
    case FieldKind::Bool:
        return *static_cast<bool*>(f.addr(c));
    case FieldKind::Int:
        return *static_cast<int*>(f.addr(c));
    case FieldKind::Float:
        return num(*static_cast<float*>(f.addr(c)));
    case FieldKind::String:
        return *static_cast<std::string*>(f.addr(c));
    case FieldKind::Vec2:
        return vec(*static_cast<Vec2*>(f.addr(c)));
    case FieldKind::Vec3:
        return vec(*static_cast<Vec3*>(f.addr(c)));
    case FieldKind::Color: {
        Color k = *static_cast<Color*>(f.addr(c));
        return json::array({num(k.r), num(k.g), num(k.b), num(k.a)});
    }
    case FieldKind::Enum: {
        int v = *static_cast<int*>(f.addr(c));
        if (v >= 0 && size_t(v) < f.enumNames.size()) return f.enumNames[size_t(v)];
        return v;
    }
    case FieldKind::Sprite:
        return spriteName(*static_cast<SpritePtr*>(f.addr(c)));
    case FieldKind::SpriteArray: {
        json a = json::array();
        for (auto& s : *static_cast<std::vector<SpritePtr>*>(f.addr(c)))
            a.push_back(spriteName(s));
        return a;
    }
    case FieldKind::Clip:
        return clipName(*static_cast<ClipPtr*>(f.addr(c)));
    case FieldKind::ClipArray: {
        json a = json::array();
        for (auto& s : *static_cast<std::vector<ClipPtr>*>(f.addr(c)))
            a.push_back(clipName(s));
        return a;
    }
    case FieldKind::Object:
        return objectRef(static_cast<ObjectRef*>(f.addr(c))->get());
    case FieldKind::ObjectArray: {
        json a = json::array();
        for (auto& r : *static_cast<std::vector<ObjectRef>*>(f.addr(c)))
            a.push_back(objectRef(r.get()));
        return a;
    }
    case FieldKind::ComponentRef:
    case FieldKind::ComponentArray: {
        json a = json::array();
        for (auto& r : f.readRefs(c)) {
            Component* t = r.get();
            a.push_back(t ? objectRef(&t->gameObject()) : json(nullptr));
        }
        if (f.kind == FieldKind::ComponentRef) return a.empty() ? json(nullptr) : a[0];
        return a;
    }
    case FieldKind::Handlers: {
        json a = json::array();
        for (auto& b : *static_cast<std::vector<HandlerBinding>*>(f.addr(c)))
            a.push_back({{"target", objectRef(b.target.get())},
                         {"component", b.component},
                         {"handler", b.handler},
                         {"arg", b.arg}});
        return a;
    }
    case FieldKind::Json: {
        const JsonValue& v = *static_cast<JsonValue*>(f.addr(c));
        return v ? *v : json(nullptr);
    }
    }
    return nullptr;
}

json objectDump(GameObject& o) {
    json comps = json::object();
    std::map<std::string, int> seen;
    for (Component* c : o.components()) {
        const TypeInfo& t = c->type();
        int n = seen[t.name]++;
        json fields = json::object();
        fields["enabled"] = c->enabled();
        for (const FieldInfo& f : t.fields)
            fields[f.name] = fieldValue(f, c);
        comps[n == 0 ? t.name : t.name + "#" + std::to_string(n)] = std::move(fields);
    }
    return {{"path", o.path()},
            {"name", o.name()},
            {"tag", o.tag()},
            {"active", o.activeInHierarchy()},
            {"activeSelf", o.activeSelf()},
            {"position", vec(o.position())},
            {"rotation", num(o.eulerAngles().z)},
            {"scale", vec(o.localScale())},
            {"components", std::move(comps)}};
}

} // namespace

json stateDump(Engine& engine) {
    json out = json::object();
    Scene* scene = engine.scene();
    out["frame"] = engine.frameCount();
    out["time"] = scene ? scene->time() : 0.0;
    out["scene"] = scene ? scene->index() : -1;
    json settings = json::object();
    for (auto& [key, value] : engine.settings().all())
        settings[key] = value;
    out["settings"] = std::move(settings);
    json objects = json::array();
    if (scene)
        for (GameObject* o : scene->allObjects())
            objects.push_back(objectDump(*o));
    out["objects"] = std::move(objects);
    return out;
}

bool writeStateDump(Engine& engine, const std::string& file, std::string& error) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = file + ": cannot write the state dump";
        return false;
    }
    f << stateDump(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    f.flush();
    if (!f) {
        error = file + ": writing the state dump failed";
        return false;
    }
    return true;
}

} // namespace sb
