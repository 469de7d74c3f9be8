#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace sb {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

bool readFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

/// Parses JSON with comments; on failure says where (line and column).
bool parseJson(const std::string& file, json& out, std::vector<AssetProblem>& problems) {
    std::string text;
    if (!readFile(file, text)) {
        problems.push_back({file, "", "cannot read the file"});
        return false;
    }
    try {
        out = json::parse(text, nullptr, true, true);
        return true;
    } catch (const json::parse_error& e) {
        size_t line = 1, col = 1;
        for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        auto pos = what.find("syntax error");
        problems.push_back({file, "", "malformed JSON at line " + std::to_string(line) + ", column " +
                                          std::to_string(col) + ": " +
                                          (pos == std::string::npos ? what : what.substr(pos))});
        return false;
    }
}

std::string describe(const json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

} // namespace

/// Builds the objects of one file, then sets fields once every object exists.
struct FileBuilder {
    ObjectContext& context;
    Engine* engine;
    AssetLibrary& assets;
    PrefabLibrary& prefabs;
    std::string file;
    bool isPrefab;
    std::vector<AssetProblem>& problems;
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> roots;

    struct Pending {
        Component* component;
        const json* fields;
        std::string path;
    };
    std::vector<Pending> pending;
    struct PendingOverride {
        GameObject* instanceRoot;
        const json* overrides;
        std::string path;
    };
    std::vector<PendingOverride> overrides;
    // Where each object built from this file's own JSON sits in it, so content checks that run
    // after building can still name a JSON path.
    std::unordered_map<const GameObject*, std::string> objectPaths;

    void problem(const std::string& path, std::string message) {
        problems.push_back({file, path, std::move(message)});
    }

    template <class V> bool number(const json& v, V& out) {
        if (!v.is_number()) return false;
        out = v.get<V>();
        return true;
    }
    bool vec(const json& v, float* out, size_t minN, size_t maxN) {
        if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }

    // Object properties shared by plain objects, instances and overrides.
    bool objectProperty(GameObject& o, const std::string& key, const json& v, const std::string& path) {
        if (key == "name") {
            if (!v.is_string()) problem(path, "expected a string");
            else o.setName(v.get<std::string>());
        } else if (key == "tag") {
            if (!v.is_string()) problem(path, "expected a string");
            else o.setTag(v.get<std::string>());
        } else if (key == "active") {
            if (!v.is_boolean()) problem(path, "expected true or false");
            else o.activeSelf_ = v.get<bool>();
        } else if (key == "position") {
            float p[3] = {0, 0, 0};
            if (!vec(v, p, 2, 3)) problem(path, "expected [x, y] or [x, y, z]");
            else o.localPosition_ = {p[0], p[1], p[2]};
        } else if (key == "rotation") {
            float r[3] = {0, 0, 0};
            if (v.is_number()) o.localEuler_ = {0, 0, v.get<float>()};
            else if (!vec(v, r, 3, 3)) problem(path, "expected an angle in degrees or [x, y, z]");
            else o.localEuler_ = {r[0], r[1], r[2]};
        } else if (key == "scale") {
            float s[3] = {1, 1, 1};
            if (v.is_number()) o.localScale_ = {v.get<float>(), v.get<float>(), 1};
            else if (!vec(v, s, 2, 3)) problem(path, "expected a number, [x, y] or [x, y, z]");
            else o.localScale_ = {s[0], s[1], s[2]};
        } else {
            return false;
        }
        return true;
    }

    Component* addComponent(GameObject& o, const json& c, const std::string& path) {
        if (!c.is_object()) {
            problem(path, "expected a component object {\"type\": NAME, ...}");
            return nullptr;
        }
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) {
            problem(path + "/type", "expected the component's type name");
            return nullptr;
        }
        const TypeInfo* type = context.registry.find(t->get<std::string>());
        if (!type) {
            problem(path + "/type", "unknown component \"" + t->get<std::string>() + "\"");
            return nullptr;
        }
        Component* comp = ObjectFactory::attach(o, type->factory(), *type);
        pending.push_back({comp, &c, path});
        return comp;
    }

    GameObject* build(const json& j, const std::string& path, GameObject* parent) {
        if (!j.is_object()) {
            problem(path, "expected an object");
            return nullptr;
        }
        GameObject* o = nullptr;
        auto pf = j.find("prefab");
        if (pf != j.end()) {
            if (!pf->is_string()) {
                problem(path + "/prefab", "expected a prefab name");
                return nullptr;
            }
            std::string name = pf->get<std::string>();
            GameObject* tmpl = prefabs.get(name, problems);
            if (!tmpl) {
                problem(path + "/prefab", "prefab \"" + name + "\" could not be used (" + prefabs.fileOf(name) + ")");
                return nullptr;
            }
            auto copies = ObjectFactory::cloneTree(*tmpl);
            o = copies.front().get();
            for (auto& c : copies) owned.push_back(std::move(c));
            for (auto& [key, v] : j.items()) {
                std::string kp = path + "/" + key;
                if (key == "prefab" || key == "children") continue;
                if (key == "overrides") {
                    if (!v.is_object()) problem(kp, "expected {\"path\": {...}}");
                    else overrides.push_back({o, &v, kp});
                    continue;
                }
                if (!objectProperty(*o, key, v, kp))
                    problem(kp, "unknown key \"" + key + "\" for a prefab instance (expected prefab, name, tag, "
                                "active, position, rotation, scale, overrides, children)");
            }
        } else {
            auto own = ObjectFactory::create(context, "Object");
            o = own.get();
            owned.push_back(std::move(own));
            for (auto& [key, v] : j.items()) {
                std::string kp = path + "/" + key;
                if (key == "children") continue;
                if (key == "components") {
                    if (!v.is_array()) {
                        problem(kp, "expected an array of components");
                        continue;
                    }
                    for (size_t i = 0; i < v.size(); ++i) addComponent(*o, v[i], kp + "/" + std::to_string(i));
                    continue;
                }
                if (!objectProperty(*o, key, v, kp))
                    problem(kp, "unknown key \"" + key + "\" (expected name, tag, active, position, rotation, "
                                "scale, components, children or prefab)");
            }
        }
        objectPaths[o] = path;
        if (parent) {
            o->parent_ = parent;
            parent->children_.push_back(o);
        }
        auto ch = j.find("children");
        if (ch != j.end()) {
            if (!ch->is_array()) {
                problem(path + "/children", "expected an array of objects");
            } else {
                for (size_t i = 0; i < ch->size(); ++i)
                    build((*ch)[i], path + "/children/" + std::to_string(i), o);
            }
        }
        return o;
    }

    /// Resolves a path of names inside this file.
    GameObject* resolve(const std::string& p, GameObject* base) {
        std::vector<std::string> parts;
        std::string cur;
        for (char ch : p) {
            if (ch == '/') {
                parts.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        }
        parts.push_back(cur);
        if (p.empty() || p == ".") {
            if (base) return base;
            return isPrefab && !roots.empty() ? roots.front() : nullptr;
        }
        GameObject* o = nullptr;
        size_t i = 0;
        if (base) {
            o = base;
        } else if (isPrefab) {
            o = roots.empty() ? nullptr : roots.front();
        } else {
            for (GameObject* r : roots)
                if (r->name() == parts[0]) {
                    o = r;
                    break;
                }
            i = 1;
        }
        for (; o && i < parts.size(); ++i) o = o->findChild(parts[i]);
        return o;
    }

    bool objectValue(const json& v, const std::string& path, ObjectRef& out) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (v.is_string()) {
            GameObject* o = resolve(v.get<std::string>(), nullptr);
            if (!o) {
                problem(path, "no object at path \"" + v.get<std::string>() + "\" in this file");
                return false;
            }
            out = o;
            return true;
        }
        if (v.is_object() && v.size() == 1 && v.contains("prefab") && v["prefab"].is_string()) {
            std::string name = v["prefab"].get<std::string>();
            GameObject* t = prefabs.get(name, problems);
            if (!t) {
                problem(path, "prefab \"" + name + "\" could not be used (" + prefabs.fileOf(name) + ")");
                return false;
            }
            out = t;
            return true;
        }
        problem(path, "expected an object path, {\"prefab\": NAME} or null, got " + describe(v));
        return false;
    }

    bool componentValue(const FieldInfo& f, const json& v, const std::string& path, ComponentRef& out) {
        ObjectRef o;
        if (!objectValue(v, path, o)) return false;
        if (!o) {
            out = nullptr;
            return true;
        }
        for (Component* c : o->components())
            if (f.accepts(c)) {
                out = ComponentRef(c);
                return true;
            }
        problem(path, "object \"" + o->name() + "\" has no " + f.refTypeName + " component");
        return false;
    }

    /// A sprite or sound field, single or array, looked up by name in the asset library.
    template <class P, class Lookup>
    void assetField(const FieldInfo& f, Component* c, const json& v, const std::string& path, bool array,
                    const char* what, Lookup lookup) {
        auto one = [&](const json& e, const std::string& p, P& out) {
            if (e.is_null()) return;
            if (!e.is_string()) {
                problem(p, std::string("expected a ") + what + " name, got " + describe(e));
                return;
            }
            std::string err;
            out = lookup(e.get<std::string>(), &err);
            if (!out) problem(p, err);
        };
        if (!array) {
            P one_;
            one(v, path, one_);
            *static_cast<P*>(f.addr(c)) = one_;
            return;
        }
        if (!v.is_array()) {
            problem(path, std::string("expected ") + fieldKindName(f.kind) + ", got " + describe(v));
            return;
        }
        std::vector<P> list(v.size());
        for (size_t i = 0; i < v.size(); ++i) one(v[i], path + "/" + std::to_string(i), list[i]);
        *static_cast<std::vector<P>*>(f.addr(c)) = list;
    }

    void setField(Component* c, const FieldInfo& f, const json& v, const std::string& path) {
        auto bad = [&] { problem(path, std::string("expected ") + fieldKindName(f.kind) + ", got " + describe(v)); };
        switch (f.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return bad();
            *static_cast<bool*>(f.addr(c)) = v.get<bool>();
            break;
        case FieldKind::Int:
            if (!v.is_number_integer()) return bad();
            *static_cast<int*>(f.addr(c)) = v.get<int>();
            break;
        case FieldKind::Float:
            if (!v.is_number()) return bad();
            *static_cast<float*>(f.addr(c)) = v.get<float>();
            break;
        case FieldKind::String:
            if (!v.is_string()) return bad();
            *static_cast<std::string*>(f.addr(c)) = v.get<std::string>();
            break;
        case FieldKind::Vec2: {
            float p[2];
            if (!vec(v, p, 2, 2)) return bad();
            *static_cast<Vec2*>(f.addr(c)) = {p[0], p[1]};
            break;
        }
        case FieldKind::Vec3: {
            float p[3] = {0, 0, 0};
            if (!vec(v, p, 2, 3)) return bad();
            *static_cast<Vec3*>(f.addr(c)) = {p[0], p[1], p[2]};
            break;
        }
        case FieldKind::Color: {
            float p[4] = {1, 1, 1, 1};
            if (v.is_string()) {
                // "#rrggbb" or "#rrggbbaa"
                std::string s = v.get<std::string>();
                if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                    return bad();
                for (size_t i = 0; i + 1 < s.size(); i += 2)
                    p[i / 2] = float(std::stoi(s.substr(i + 1, 2), nullptr, 16)) / 255.f;
            } else if (!vec(v, p, 3, 4)) {
                return bad();
            }
            *static_cast<Color*>(f.addr(c)) = {p[0], p[1], p[2], p[3]};
            break;
        }
        case FieldKind::Enum: {
            if (!v.is_string()) return bad();
            auto it = std::find(f.enumNames.begin(), f.enumNames.end(), v.get<std::string>());
            if (it == f.enumNames.end()) {
                std::string names;
                for (auto& n : f.enumNames) names += (names.empty() ? "" : ", ") + n;
                problem(path, "expected one of " + names + ", got " + describe(v));
                return;
            }
            *static_cast<int*>(f.addr(c)) = int(it - f.enumNames.begin());
            break;
        }
        case FieldKind::Sprite:
        case FieldKind::SpriteArray:
            assetField<SpritePtr>(f, c, v, path, f.kind == FieldKind::SpriteArray, "sprite",
                                  [&](const std::string& n, std::string* err) { return assets.sprite(n, err); });
            break;
        case FieldKind::Clip:
        case FieldKind::ClipArray:
            assetField<ClipPtr>(f, c, v, path, f.kind == FieldKind::ClipArray, "sound",
                                [&](const std::string& n, std::string* err) { return assets.clip(n, err); });
            break;
        case FieldKind::Object: {
            ObjectRef r;
            if (objectValue(v, path, r)) *static_cast<ObjectRef*>(f.addr(c)) = r;
            break;
        }
        case FieldKind::ObjectArray: {
            if (!v.is_array()) return bad();
            std::vector<ObjectRef> list(v.size());
            for (size_t i = 0; i < v.size(); ++i) objectValue(v[i], path + "/" + std::to_string(i), list[i]);
            *static_cast<std::vector<ObjectRef>*>(f.addr(c)) = list;
            break;
        }
        case FieldKind::ComponentRef: {
            ComponentRef r;
            if (componentValue(f, v, path, r)) f.writeRefs(c, {r});
            break;
        }
        case FieldKind::ComponentArray: {
            if (!v.is_array()) return bad();
            std::vector<ComponentRef> list(v.size());
            for (size_t i = 0; i < v.size(); ++i) componentValue(f, v[i], path + "/" + std::to_string(i), list[i]);
            f.writeRefs(c, list);
            break;
        }
        case FieldKind::Handlers: {
            if (!v.is_array()) return bad();
            std::vector<HandlerBinding> list;
            for (size_t i = 0; i < v.size(); ++i) {
                const json& b = v[i];
                std::string bp = path + "/" + std::to_string(i);
                if (!b.is_object() || !b.contains("handler") || !b["handler"].is_string() ||
                    !b.contains("component") || !b["component"].is_string()) {
                    problem(bp, "expected {\"target\": PATH, \"component\": TYPE, \"handler\": NAME, \"arg\": TEXT}");
                    continue;
                }
                HandlerBinding hb;
                hb.component = b["component"].get<std::string>();
                hb.handler = b["handler"].get<std::string>();
                if (b.contains("arg")) {
                    const json& a = b["arg"];
                    hb.arg = a.is_string() ? a.get<std::string>() : a.dump();
                }
                ObjectRef target = &c->gameObject();
                if (b.contains("target") && !objectValue(b["target"], bp + "/target", target)) continue;
                if (!target) {
                    problem(bp + "/target", "expected an object path");
                    continue;
                }
                hb.target = target;
                const TypeInfo* t = context.registry.find(hb.component);
                if (!t) {
                    problem(bp + "/component", "unknown component \"" + hb.component + "\"");
                    continue;
                }
                bool onTarget = false;
                for (Component* k : target->components()) onTarget |= (&k->type() == t);
                if (!onTarget) {
                    problem(bp + "/component", "object \"" + target->name() + "\" has no " + hb.component);
                    continue;
                }
                const HandlerInfo* h = t->handler(hb.handler);
                if (!h) {
                    problem(bp + "/handler", "unknown handler \"" + hb.handler + "\" of " + hb.component);
                    continue;
                }
                if ((h->arg == HandlerInfo::Arg::Int || h->arg == HandlerInfo::Arg::Float) &&
                    !(b.contains("arg") && b["arg"].is_number())) {
                    problem(bp + "/arg", "handler " + hb.handler + " expects a number argument");
                    continue;
                }
                list.push_back(std::move(hb));
            }
            *static_cast<std::vector<HandlerBinding>*>(f.addr(c)) = list;
            break;
        }
        case FieldKind::Json:
            *static_cast<JsonValue*>(f.addr(c)) = std::make_shared<const json>(v);
            break;
        }
    }

    void setFields(Component* c, const json& fields, const std::string& path) {
        for (auto& [key, v] : fields.items()) {
            if (key == "type") continue;
            std::string kp = path + "/" + key;
            if (key == "enabled") {
                if (!v.is_boolean()) problem(kp, "expected true or false");
                else c->enabled_ = v.get<bool>();
                continue;
            }
            const FieldInfo* f = c->type().field(key);
            if (!f) {
                std::string names;
                for (auto& fi : c->type().fields) names += (names.empty() ? "" : ", ") + fi.name;
                problem(kp, "unknown field \"" + key + "\" of " + c->type().name +
                                (names.empty() ? " (it has no fields)" : " (fields: " + names + ")"));
                continue;
            }
            setField(c, *f, v, kp);
        }
    }

    void applyOverrides(const PendingOverride& po) {
        for (auto& [p, body] : po.overrides->items()) {
            std::string op = po.path + "/" + p;
            GameObject* target = resolve(p, po.instanceRoot);
            if (!target) {
                problem(op, "no object at path \"" + p + "\" inside the prefab instance");
                continue;
            }
            if (!body.is_object()) {
                problem(op, "expected {\"active\"?, ..., \"components\"?: {TYPE: {field: value}}}");
                continue;
            }
            for (auto& [key, v] : body.items()) {
                std::string kp = op + "/" + key;
                if (key == "components") {
                    if (!v.is_object()) {
                        problem(kp, "expected {TYPE or TYPE#INDEX: {field: value}}");
                        continue;
                    }
                    for (auto& [typeKey, fields] : v.items()) {
                        std::string tname = typeKey;
                        int index = 0;
                        auto hash = typeKey.find('#');
                        if (hash != std::string::npos) {
                            tname = typeKey.substr(0, hash);
                            index = std::atoi(typeKey.c_str() + hash + 1);
                        }
                        Component* found = nullptr;
                        int seen = 0;
                        for (Component* k : target->components())
                            if (k->type().name == tname && seen++ == index) found = k;
                        if (!found) {
                            problem(kp + "/" + typeKey, "object \"" + target->name() + "\" has no " + typeKey);
                            continue;
                        }
                        if (!fields.is_object()) {
                            problem(kp + "/" + typeKey, "expected {field: value}");
                            continue;
                        }
                        setFields(found, fields, kp + "/" + typeKey);
                    }
                    continue;
                }
                if (!objectProperty(*target, key, v, kp))
                    problem(kp, "unknown key \"" + key + "\" in an override (expected name, tag, active, position, "
                                "rotation, scale or components)");
            }
        }
    }

    void finish() {
        for (auto& p : pending) setFields(p.component, *p.fields, p.path);
        for (auto& o : overrides) applyOverrides(o);
        std::unordered_map<const Component*, std::string> componentPaths;
        for (auto& p : pending) componentPaths[p.component] = p.path;
        for (auto& o : owned) {
            for (Component* c : o->components()) {
                std::vector<std::string> issues;
                c->validate(issues);
                if (issues.empty()) continue;
                // The component's own entry, or (for a part of a prefab instance) the nearest object
                // this file spells out.
                std::string at;
                if (auto it = componentPaths.find(c); it != componentPaths.end()) {
                    at = it->second;
                } else {
                    const GameObject* a = o.get();
                    while (a && !objectPaths.count(a)) a = a->parent();
                    if (a) at = objectPaths[a];
                }
                for (auto& i : issues) problem(at, o->path() + " " + c->type().name + ": " + i);
            }
        }
    }
};

PrefabLibrary::PrefabLibrary(ObjectContext& context, AssetLibrary& assets, std::string dir)
    : context_(context), assets_(assets), dir_(std::move(dir)) {}
PrefabLibrary::~PrefabLibrary() = default;

std::string PrefabLibrary::fileOf(const std::string& name) const { return dir_ + "/" + name + ".json"; }

std::vector<std::string> PrefabLibrary::available() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir_, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* PrefabLibrary::get(const std::string& name, std::vector<AssetProblem>& problems) {
    auto it = roots_.find(name);
    if (it != roots_.end()) return it->second;
    if (failed_.count(name)) return nullptr;
    std::string file = fileOf(name);
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        std::string chain;
        for (auto& l : loading_) chain += l + " -> ";
        problems.push_back({file, "", "prefab cycle: " + chain + name});
        return nullptr;
    }
    bool safeName = !name.empty() && name.find("..") == std::string::npos && name[0] != '/';
    if (!safeName || !fs::exists(file)) {
        problems.push_back({file, "", "no prefab named \"" + name + "\""});
        failed_.insert(name);
        return nullptr;
    }
    json j;
    if (!parseJson(file, j, problems)) {
        failed_.insert(name);
        return nullptr;
    }
    loading_.push_back(name);
    size_t before = problems.size();
    FileBuilder b{context_, nullptr, assets_, *this, file, true, problems, {}, {}, {}, {}, {}};
    GameObject* root = b.build(j, "", nullptr);
    if (root) {
        b.roots.push_back(root);
        if (!j.contains("name") && !j.contains("prefab")) root->setName(name);
        b.finish();
    }
    loading_.pop_back();
    if (!root || problems.size() != before) {
        // A cycle found deeper down marks every prefab on the chain as failed.
        failed_.insert(name);
        return nullptr;
    }
    roots_[name] = root;
    owned_[name] = std::move(b.owned);
    return root;
}

namespace {
bool parseScene(Engine& engine, const std::string& file, ParsedScene& out, std::vector<AssetProblem>& problems) {
    json j;
    if (!parseJson(file, j, problems)) return false;
    size_t before = problems.size();
    FileBuilder b{engine.context(), &engine, engine.assets(), engine.prefabs(), file, false, problems, {}, {}, {}, {}, {}};
    if (!j.is_object()) {
        b.problem("", "expected {\"gravity\"?: [x, y], \"objects\": [...]}");
        return false;
    }
    for (auto& [key, v] : j.items()) {
        if (key == "objects") {
            if (!v.is_array()) {
                b.problem("/objects", "expected an array of objects");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i)
                if (GameObject* o = b.build(v[i], "/objects/" + std::to_string(i), nullptr)) b.roots.push_back(o);
        } else if (key == "gravity") {
            float g[2];
            if (!b.vec(v, g, 2, 2)) b.problem("/gravity", "expected [x, y]");
            else out.settings.gravity = {g[0], g[1]};
        } else if (key == "name" || key == "comment") {
        } else {
            b.problem("/" + key, "unknown key \"" + key + "\" (expected gravity, objects)");
        }
    }
    b.finish();
    out.owned = std::move(b.owned);
    out.roots = std::move(b.roots);
    return problems.size() == before;
}
} // namespace

std::unique_ptr<ParsedScene> parseSceneFile(Engine& engine, const std::string& file,
                                            std::vector<AssetProblem>& problems) {
    auto parsed = std::make_unique<ParsedScene>();
    if (!parseScene(engine, file, *parsed, problems)) return nullptr;
    return parsed;
}

void installScene(ParsedScene& parsed, Scene& scene) {
    scene.setGravity(parsed.settings.gravity);
    scene.adopt(std::move(parsed.owned), parsed.roots);
    parsed.roots.clear();
}

bool checkSceneFile(Engine& engine, const std::string& file, std::vector<AssetProblem>& problems) {
    ParsedScene parsed;
    return parseScene(engine, file, parsed, problems);
}

bool checkAllAssets(Engine& engine, std::vector<AssetProblem>& problems) {
    size_t before = problems.size();
    for (const std::string& p : engine.prefabs().available()) engine.prefabs().get(p, problems);
    for (const std::string& s : engine.sceneList()) checkSceneFile(engine, s, problems);
    return problems.size() == before;
}

} // namespace sb
