/*
 * Turns JSON scene and prefab files into trees of game objects and gathers what is wrong with them
 * as a list of problems. Each file gets its own FileBuilder, which works in two passes: build()
 * makes the objects and queues component fields and overrides, then finish() fills those in and
 * validates, so a reference may name an object that stands later in the file. A prefab named
 * anywhere goes through PrefabLibrary::get(), which runs a builder of its own, keeps the finished
 * tree as a template and hands it out for cloning. Success is judged by whether the shared problem
 * list grew. Scenes are parsed apart from any Scene, and installScene() hands the result over.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/engine/ContentFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldKinds.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextTable.h"

namespace sb {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

/// Reads and parses one content file; every failure is one problem naming the file.
bool parseJson(const std::string& file, size_t maxBytes, json& out, std::vector<AssetProblem>& problems) {
    std::string text, error;
    // The || stops at the first failure, so parsing is tried only on text that was read, and
    // `error` holds the message of the step that failed.
    if (!readContentFile(file, maxBytes, text, error) || !parseContentJson(text, out, error)) {
        problems.push_back({file, "", error});
        return false;
    }
    return true;
}

std::string describe(const json& v) {
    return describeJson(v);
}

// Objects nested deeper than this are refused (the shipped scenes are at most 4 deep), as are
// longer chains of prefabs inside prefabs.
constexpr int kMaxObjectDepth = 40;
constexpr size_t kMaxPrefabChain = 16;

// Counts levels, not steps: an object without children gives 1, and one with a child and a
// grandchild gives 3. build() relies on this when it adds the result to the level an instance
// stands at.
int treeDepth(const GameObject& o) {
    int d = 0;
    for (const GameObject* c : o.children())
        d = std::max(d, treeDepth(*c));
    return d + 1;
}

} // namespace

/// Builds the objects of one file, then sets fields once every object exists.
struct FileBuilder final : FieldReader {
    static constexpr NumberRange kPositionRange{-kWorldExtent, kWorldExtent};
    static constexpr NumberRange kAngleRange{-kMaxFileNumber, kMaxFileNumber};
    // The range reaches below zero, so it does not rule out a negative scale, which mirrors the
    // object.
    static constexpr NumberRange kScaleRange{-kMaxShapeSize, kMaxShapeSize};

    FileBuilder(ObjectContext& context, Engine* engine, AssetLibrary& assets, PrefabLibrary& prefabs,
                std::string file, bool isPrefab, std::vector<AssetProblem>& problems)
        : context(context), engine(engine), assets(assets), prefabs(prefabs), file(std::move(file)),
          isPrefab(isPrefab), problems(problems) {}

    ObjectContext& context;
    Engine* engine;
    AssetLibrary& assets;
    PrefabLibrary& prefabs;
    std::string file;
    bool isPrefab;
    std::vector<AssetProblem>& problems;
    // Holds each object made here, at whatever depth; parent_, children_ and `roots` are plain
    // pointers into it. Moving the vector out keeps those pointers good, since the objects
    // themselves stay where they are on the heap.
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> roots;

    // A component whose fields wait for finish(). `fields` points into the parsed JSON, so the
    // document must stay alive and unchanged until finish() has run; both callers declare it
    // before the builder.
    struct Pending {
        Component* component;
        const json* fields;
        std::string path;
    };
    std::vector<Pending> pending;
    // The "overrides" value of one prefab instance, also a pointer into the JSON. The paths in it
    // are resolved from `instanceRoot`, not from the file's roots.
    struct PendingOverride {
        GameObject* instanceRoot;
        const json* overrides;
        std::string path;
    };
    std::vector<PendingOverride> overrides;
    // Where each object built from this file's own JSON sits in it, so content checks that run
    // after building can still name a JSON path.
    std::unordered_map<const GameObject*, std::string> objectPaths;

    void problem(const std::string& path, std::string message) override {
        problems.push_back({file, path, std::move(message)});
    }
    SpritePtr sprite(const std::string& name, std::string* error) override {
        return assets.sprite(name, error);
    }
    ClipPtr clip(const std::string& name, std::string* error) override { return assets.clip(name, error); }
    const TypeInfo* findType(const std::string& name) override { return context.registry.find(name); }

    // Object properties shared by plain objects, instances and overrides.
    bool objectProperty(GameObject& o, const std::string& key, const json& v, const std::string& path) {
        // Applies one key if it is a shared property and returns whether the key was known, not
        // whether its value was good. A bad value is reported here and leaves the property as it
        // was. The members are written directly because the object is not in a scene yet; adopt()
        // starts its lifecycle later.
        if (key == "name") {
            if (!v.is_string())
                problem(path, "expected a string");
            else
                o.setName(v.get<std::string>());
        } else if (key == "tag") {
            if (!v.is_string())
                problem(path, "expected a string");
            else
                o.setTag(v.get<std::string>());
        } else if (key == "active") {
            if (!v.is_boolean())
                problem(path, "expected true or false");
            else
                o.activeSelf_ = v.get<bool>();
        } else if (key == "position") {
            // The array starts at zero, so [3, 4] places the object at (3, 4, 0). This holds for a
            // prefab instance too: a z set in the template is replaced by 0, not kept.
            float p[3] = {0, 0, 0};
            if (vector(v, p, 2, 3, kPositionRange, path, "expected [x, y] or [x, y, z]"))
                o.localPosition_ = {p[0], p[1], p[2]};
        } else if (key == "rotation") {
            float r[3] = {0, 0, 0};
            double d;
            if (v.is_number()) {
                // A plain number turns about z only and clears the other two angles: 90 gives (0,
                // 0, 90).
                if (number(v, kAngleRange, path, d)) o.localEuler_ = {0, 0, float(d)};
            } else if (vector(v, r, 3, 3, kAngleRange, path, "expected an angle in degrees or [x, y, z]")) {
                o.localEuler_ = {r[0], r[1], r[2]};
            }
        } else if (key == "scale") {
            // Starts at 1, not 0, so that leaving out z does not flatten the object: [2, 3] gives
            // (2, 3, 1). A single number scales x and y alike and keeps z at 1.
            float s[3] = {1, 1, 1};
            double d;
            if (v.is_number()) {
                if (number(v, kScaleRange, path, d)) o.localScale_ = {float(d), float(d), 1};
            } else if (vector(v, s, 2, 3, kScaleRange, path, "expected a number, [x, y] or [x, y, z]")) {
                o.localScale_ = {s[0], s[1], s[2]};
            }
        } else {
            // The callers report the unknown key themselves, because each of them accepts a
            // different set of further keys and lists it in its message.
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
        // Only "type" has been read so far. The path is kept so that finish() can name this entry,
        // both for bad fields and for what validate() finds.
        pending.push_back({comp, &c, path});
        return comp;
    }

    /// Builds one object and its children; `level` is 1 for a root.
    GameObject* build(const json& j, const std::string& path, GameObject* parent, int level = 1) {
        // Returns nullptr when the object itself cannot be made. A bad property, component or
        // child is only reported and the rest is still built, so one run can show many problems of
        // a file; the callers refuse the whole result afterwards.
        if (!j.is_object()) {
            problem(path, "expected an object");
            return nullptr;
        }
        if (level > kMaxObjectDepth) {
            problem(path, "objects nested more than " + std::to_string(kMaxObjectDepth) + " levels deep");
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
            // The template arrives finished, with its own fields and overrides already applied, so
            // what this file sets on the clone comes on top of them.
            GameObject* tmpl = prefabs.get(name, problems);
            if (!tmpl) {
                problem(path + "/prefab",
                        "prefab \"" + name + "\" could not be used (" + prefabs.fileOf(name) + ")");
                return nullptr;
            }
            // The template's top object takes this object's place, hence the -1. At level 38 a
            // template 3 deep reaches 37 + 3 = 40 and is accepted, while one 4 deep reaches 41 and
            // is refused.
            if (level - 1 + treeDepth(*tmpl) > kMaxObjectDepth) {
                problem(path + "/prefab", "prefab \"" + name + "\" here nests objects more than " +
                                              std::to_string(kMaxObjectDepth) + " levels deep");
                return nullptr;
            }
            auto copies = ObjectFactory::cloneTree(*tmpl);
            // The clone's root comes first in the list. Its address is taken before the loop moves
            // the pointers into `owned`, which leaves `copies` holding nulls.
            o = copies.front().get();
            for (auto& c : copies)
                owned.push_back(std::move(c));
            // Keys that are absent keep the value the clone came with. "components" is not
            // accepted on an instance; its components are changed through "overrides", which wait
            // until finish().
            for (auto& [key, v] : j.items()) {
                std::string kp = path + "/" + key;
                if (key == "prefab" || key == "children") continue;
                if (key == "overrides") {
                    if (!v.is_object())
                        problem(kp, "expected {\"path\": {...}}");
                    else
                        overrides.push_back({o, &v, kp});
                    continue;
                }
                if (!objectProperty(*o, key, v, kp))
                    problem(kp, "unknown key \"" + key +
                                    "\" for a prefab instance (expected prefab, name, tag, "
                                    "active, position, rotation, scale, overrides, children)");
            }
        } else {
            // "Object" is the name that stays when the file gives none; for the root of a prefab
            // file, get() replaces it with the prefab's name.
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
                    for (size_t i = 0; i < v.size(); ++i)
                        addComponent(*o, v[i], kp + "/" + std::to_string(i));
                    continue;
                }
                if (!objectProperty(*o, key, v, kp))
                    problem(kp, "unknown key \"" + key +
                                    "\" (expected name, tag, active, position, rotation, "
                                    "scale, components, children or prefab)");
            }
        }
        // For an instance only its root gets an entry. The parts inside the clone have none, and
        // finish() climbs from them to the nearest object that has.
        objectPaths[o] = path;
        if (parent) {
            o->parent_ = parent;
            // Linked before its own children are built, so siblings keep the order of the file. A
            // child that failed has returned earlier and never gets here.
            parent->children_.push_back(o);
        }
        // Works for instances as well: children given in this file are added after those cloned
        // from the template.
        auto ch = j.find("children");
        if (ch != j.end()) {
            if (!ch->is_array()) {
                problem(path + "/children", "expected an array of objects");
            } else {
                for (size_t i = 0; i < ch->size(); ++i)
                    build((*ch)[i], path + "/children/" + std::to_string(i), o, level + 1);
            }
        }
        return o;
    }

    /// Resolves a path of names inside this file.
    GameObject* resolve(const std::string& p, GameObject* base) {
        // Splits at each '/', so "Canvas/CashText" gives "Canvas" and "CashText". An empty path
        // still gives one empty part, which is why it is handled separately below.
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
            // In a scene file an empty path has no object to mean, as there may be many roots, so
            // it counts as not found.
            return isPrefab && !roots.empty() ? roots.front() : nullptr;
        }
        GameObject* o = nullptr;
        size_t i = 0;
        if (base) {
            // With a base, or in a prefab file, the path starts below that object, so no part is
            // used up and `i` stays 0. In a scene the first part picks the root and the search
            // goes on from part 1.
            o = base;
        } else if (isPrefab) {
            o = roots.empty() ? nullptr : roots.front();
        } else {
            // The first root with this name is taken for good. If a later step fails below it,
            // another root of the same name is not tried.
            for (GameObject* r : roots)
                if (r->name() == parts[0]) {
                    o = r;
                    break;
                }
            i = 1;
        }
        // Stops at the first name that is not found, leaving `o` null, which the callers report as
        // a missing object.
        for (; o && i < parts.size(); ++i)
            o = o->findChild(parts[i]);
        return o;
    }

    bool object(const json& v, const std::string& path, ObjectRef& out) override {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (v.is_string()) {
            // No base is passed, so a reference is looked up from the file's own roots even when
            // the field stands inside an instance's overrides.
            GameObject* o = resolve(v.get<std::string>(), nullptr);
            if (!o) {
                problem(path, "no object at path \"" + v.get<std::string>() + "\" in this file");
                return false;
            }
            out = o;
            return true;
        }
        // The object must hold "prefab" and nothing else; with a further key it falls through to
        // the message below.
        if (v.is_object() && v.size() == 1 && v.contains("prefab") && v["prefab"].is_string()) {
            std::string name = v["prefab"].get<std::string>();
            GameObject* t = prefabs.get(name, problems);
            if (!t) {
                problem(path, "prefab \"" + name + "\" could not be used (" + prefabs.fileOf(name) + ")");
                return false;
            }
            // The reference is to the shared template itself, not to a copy, so it depends on the
            // library staying alive.
            out = t;
            return true;
        }
        problem(path, "expected an object path, {\"prefab\": NAME} or null, got " + describe(v));
        return false;
    }

    // Sets only the fields that the JSON names; the others keep the value the component already
    // has, which for an override is the one from the prefab. A bad field is reported and the next
    // one is still tried.
    void setFields(Component* c, const json& fields, const std::string& path) {
        for (auto& [key, v] : fields.items()) {
            if (key == "type") continue;
            std::string kp = path + "/" + key;
            // "enabled" is handled here for each component type, before the type's own field table
            // is asked.
            if (key == "enabled") {
                if (!v.is_boolean())
                    problem(kp, "expected true or false");
                else
                    c->enabled_ = v.get<bool>();
                continue;
            }
            const FieldInfo* f = c->type().field(key);
            if (!f) {
                std::string names;
                for (auto& fi : c->type().fields)
                    names += (names.empty() ? "" : ", ") + fi.name;
                problem(kp, "unknown field \"" + key + "\" of " + c->type().name +
                                (names.empty() ? " (it has no fields)" : " (fields: " + names + ")"));
                continue;
            }
            fieldKindOps(f->kind).decode(*this, *f, c, v, kp);
        }
    }

    void applyOverrides(const PendingOverride& po) {
        for (auto& [p, body] : po.overrides->items()) {
            std::string op = po.path + "/" + p;
            // An empty key or "." means the instance root itself. Names are looked up as they are
            // now, so a rename by an earlier override counts for the later ones.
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
                        // Counts from 0 among components of the same type: "Type" and "Type#0"
                        // mean the first and "Type#1" the second.
                        int index = 0;
                        auto hash = typeKey.find('#');
                        if (hash != std::string::npos) {
                            tname = typeKey.substr(0, hash);
                            index = std::atoi(typeKey.c_str() + hash + 1);
                        }
                        Component* found = nullptr;
                        int seen = 0;
                        // `seen` goes up only when the type name matches, because && skips the
                        // rest otherwise. With three matches and index 1 it is compared as 0, 1,
                        // 2, so the second is taken and the loop running on cannot change it.
                        for (Component* k : target->components())
                            if (k->type().name == tname && seen++ == index) found = k;
                        if (!found) {
                            problem(kp + "/" + typeKey,
                                    "object \"" + target->name() + "\" has no " + typeKey);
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
                    problem(kp, "unknown key \"" + key +
                                    "\" in an override (expected name, tag, active, position, "
                                    "rotation, scale or components)");
            }
        }
    }

    void finish() {
        // The order matters: the file's own fields are resolved against the names given while
        // building, then overrides may change names and values, and validation sees the final
        // state.
        for (auto& p : pending)
            setFields(p.component, *p.fields, p.path);
        for (auto& o : overrides)
            applyOverrides(o);
        std::unordered_map<const Component*, std::string> componentPaths;
        for (auto& p : pending)
            componentPaths[p.component] = p.path;
        // Goes through cloned components too, not only those written in this file, since an
        // override can make a part of a valid template invalid.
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
                    // For a component two levels inside an instance at "/objects/3", neither its
                    // object nor the parent has an entry, so the climb ends at the instance root
                    // and reports "/objects/3".
                    const GameObject* a = o.get();
                    while (a && !objectPaths.count(a))
                        a = a->parent();
                    if (a) at = objectPaths[a];
                }
                for (auto& i : issues)
                    problem(at, o->path() + " " + c->type().name + ": " + i);
            }
        }
    }
};

PrefabLibrary::PrefabLibrary(ObjectContext& context, AssetLibrary& assets, std::string dir)
    : context_(context), assets_(assets), dir_(std::move(dir)) {}
PrefabLibrary::~PrefabLibrary() = default;

std::string PrefabLibrary::fileOf(const std::string& name) const {
    return dir_ + "/" + name + ".json";
}

std::vector<std::string> PrefabLibrary::available() const {
    std::vector<std::string> out;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are not entered.
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir_, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting makes checks and their messages come in the same
    // order each time.
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* PrefabLibrary::get(const std::string& name, std::vector<AssetProblem>& problems) {
    auto it = roots_.find(name);
    if (it != roots_.end()) return it->second;
    // Adds no problem here. The builder that asked adds its own "could not be used" entry, so the
    // asking file still fails.
    if (failed_.count(name)) return nullptr;
    std::string file = fileOf(name);
    // `loading_` holds the prefabs now being built, outermost first. If A contains B and B
    // contains A, it is [A, B] when A is asked for again, and the message reads "A -> B -> A".
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        std::string chain;
        for (auto& l : loading_)
            chain += l + " -> ";
        problems.push_back({file, "", "prefab cycle: " + chain + name});
        return nullptr;
    }
    // With 16 prefabs in progress a 17th is refused. It is not put in `failed_`, as it may load
    // well when asked for from a shorter chain; the prefabs that led to it do fail.
    if (loading_.size() >= kMaxPrefabChain) {
        problems.push_back(
            {file, "",
             "prefabs nested inside prefabs more than " + std::to_string(kMaxPrefabChain) + " deep"});
        return nullptr;
    }
    std::error_code ec;
    // The name is checked first, so the file system is not asked about a name that is refused.
    if (!safeAssetName(name) || !fs::exists(file, ec)) {
        problems.push_back({file, "", "no prefab named \"" + name + "\""});
        failed_.insert(name);
        return nullptr;
    }
    json j;
    if (!parseJson(file, kMaxPrefabFileBytes, j, problems)) {
        failed_.insert(name);
        return nullptr;
    }
    // Stays on the list through finish(), because fields and references set there can load further
    // prefabs. A field that refers to the prefab it belongs to is therefore a cycle as well.
    loading_.push_back(name);
    // The list may already hold problems of other files, so only growth from this point counts
    // against this prefab.
    size_t before = problems.size();
    FileBuilder b(context_, nullptr, assets_, *this, file, true, problems);
    GameObject* root = b.build(j, "", nullptr);
    if (root) {
        // Must come before finish(), since resolve() starts prefab paths at roots.front().
        b.roots.push_back(root);
        // A root that is itself an instance of another prefab is left with the name it has. Done
        // before finish() so that problem messages show the final name.
        if (!j.contains("name") && !j.contains("prefab")) root->setName(name);
        b.finish();
    }
    loading_.pop_back();
    // On failure the half-built objects go away with the builder, and later calls get nullptr
    // without reading the file again.
    if (!root || problems.size() != before) {
        // A cycle found deeper down marks every prefab on the chain as failed.
        failed_.insert(name);
        return nullptr;
    }
    roots_[name] = root;
    // `root` stays valid, as the move hands over the pointers and not the objects.
    owned_[name] = std::move(b.owned);
    return root;
}

namespace {
bool parseScene(Engine& engine, const std::string& file, ParsedScene& out,
                std::vector<AssetProblem>& problems) {
    // Declared before the builder, whose queues point into it until finish() is done.
    json j;
    if (!parseJson(file, kMaxSceneFileBytes, j, problems)) return false;
    size_t before = problems.size();
    FileBuilder b(engine.context(), &engine, engine.assets(), engine.prefabs(), file, false, problems);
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
            // Objects that could not be built are left out of the roots, and the remaining ones
            // are still checked. A file without "objects" is not a problem; it gives an empty
            // scene.
            for (size_t i = 0; i < v.size(); ++i)
                if (GameObject* o = b.build(v[i], "/objects/" + std::to_string(i), nullptr))
                    b.roots.push_back(o);
        } else if (key == "gravity") {
            float g[2];
            if (b.vector(v, g, 2, 2, NumberRange{-kMaxShapeSize, kMaxShapeSize}, "/gravity",
                         "expected [x, y]"))
                out.settings.gravity = {g[0], g[1]};
        } else if (key == "name" || key == "comment") {
        } else {
            b.problem("/" + key, "unknown key \"" + key + "\" (expected gravity, objects)");
        }
    }
    // Needs all roots in place, as a field of the first object may refer to the last; hence it
    // follows the loop, and the roots are moved out only after it.
    b.finish();
    out.owned = std::move(b.owned);
    out.roots = std::move(b.roots);
    // `out` is filled even when this is false, so a caller must go by the result and not by the
    // contents.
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
    // Set before adopt(), which starts the objects' lifecycle, so components already find the
    // file's gravity at that point.
    scene.setGravity(parsed.settings.gravity);
    scene.adopt(std::move(parsed.owned), parsed.roots);
    // The scene owns the objects now; clearing the list keeps `parsed` from holding pointers to
    // objects that the scene may destroy.
    parsed.roots.clear();
}

bool checkSceneFile(Engine& engine, const std::string& file, std::vector<AssetProblem>& problems) {
    // The objects are dropped on return without ever joining a scene, but prefabs loaded on the
    // way stay in the engine's library.
    ParsedScene parsed;
    return parseScene(engine, file, parsed, problems);
}

bool readSceneList(const std::string& assetsDir, std::vector<std::string>& files,
                   std::vector<AssetProblem>& problems) {
    std::string index = assetsDir + "/scenes/index.json";
    json j;
    if (!parseJson(index, kMaxSmallFileBytes, j, problems)) return false;
    const char* expected = "expected an array of scene names (files in assets/scenes, without .json)";
    if (!j.is_object() || !j.contains("scenes")) {
        problems.push_back({index, "", std::string("expected {\"scenes\": [...]}, got ") + describe(j)});
        return false;
    }
    const json& list = j["scenes"];
    if (!list.is_array() || list.empty()) {
        problems.push_back({index, "/scenes", std::string(expected) + ", got " + describe(list)});
        return false;
    }
    size_t before = problems.size();
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& s = list[i];
        // The type test must come first: get_ref throws when the value is not a string.
        if (!s.is_string() || !safeAssetName(s.get_ref<const std::string&>())) {
            problems.push_back(
                {index, "/scenes/" + std::to_string(i),
                 "expected a scene name inside assets/scenes (no \"..\", not absolute), got " + describe(s)});
            continue;
        }
        out.push_back(assetsDir + "/scenes/" + s.get<std::string>() + ".json");
    }
    // One bad entry refuses the whole list, and `files` is then left untouched, so a caller never
    // gets part of a list.
    if (problems.size() != before) return false;
    files = std::move(out);
    return true;
}

bool checkAllAssets(Engine& engine, std::vector<AssetProblem>& problems) {
    size_t before = problems.size();
    // Covers prefabs that no scene uses. Loading them first also puts a broken prefab's own
    // problems ahead of those of the scenes that need it.
    for (const std::string& p : engine.prefabs().available())
        engine.prefabs().get(p, problems);
    // Each scene file once, however often the list names it: a list of 100,000 entries of a few
    // scenes is checked in the time of those few.
    std::unordered_set<std::string> checked;
    for (const std::string& s : engine.sceneList())
        if (checked.insert(s).second) checkSceneFile(engine, s, problems);
    // The texts as the engine read them; a text a language has not translated yet shows in
    // English, which is worth a warning but plays.
    const TextTable texts = TextTable::load(engine.options().assetsDir + "/texts", problems);
    for (int l = 1; l < texts.count(); ++l) {
        std::string missing;
        for (const std::string& k : texts.keys())
            if (!texts.has(k, l)) missing += (missing.empty() ? "" : ", ") + k;
        // Goes to the log and not to `problems`, so missing translations do not change the result.
        if (!missing.empty())
            engine.log().warning("Texts: ", texts.language(l).code, ".json has no text for ", missing,
                                 "; English shows there");
    }
    return problems.size() == before;
}

} // namespace sb
