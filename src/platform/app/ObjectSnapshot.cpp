/*
 * Saves an object of a scene as its differences from the template it was cloned from, and makes it
 * again from that template later. capture walks the object and its template side by side, matching
 * parts by their path of child indices and components by type and number. restore and fits both
 * rely on build, which clones the template and writes the stored values into the copy before any
 * scene sees it. toJson and fromJson carry a snapshot through text: fromJson checks the shape
 * alone, and build finds out whether the parts and fields exist. Since parts are found by index,
 * reordering a template's children changes what a stored snapshot refers to.
 */
#include "platform/app/ObjectSnapshot.h"

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/ContentFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldKinds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Rigidbody2D.h"

namespace sb {

using nlohmann::json;

namespace {

/// Calls `fn(object, path)` for `o` and every object below it, depth first.
template <class Fn> void walk(const GameObject& o, const std::string& path, Fn&& fn) {
    fn(o, path);
    // The root has the path "", its third child "2" and that child's second child "2/1".
    // objectAtPath reads the same form.
    for (int i = 0; i < o.childCount(); ++i)
        walk(*o.child(i), path.empty() ? std::to_string(i) : path + "/" + std::to_string(i), fn);
}

/// The components of an object by the key a dump gives them: "Type", then "Type#1" for a second.
std::map<std::string, Component*> componentsByKey(const GameObject& o) {
    std::map<std::string, Component*> out;
    std::map<std::string, int> seen;
    for (Component* c : o.components()) {
        const std::string& name = c->type().name;
        // Counts per type in the order components() lists them. A key therefore names the same
        // component in an object and its template only while components of one type keep their
        // order.
        const int n = seen[name]++;
        out[n == 0 ? name : name + "#" + std::to_string(n)] = c;
    }
    return out;
}

/// An object reference as a snapshot keeps it: null, {"child": PATH} inside `root`'s tree, or
/// nothing (false) for an object outside it, whose value is left to the template.
bool encodeObject(const GameObject& root, const GameObject* target, json& out) {
    if (!target) {
        out = nullptr;
        return true;
    }
    // Kept as a path rather than a pointer or a name, so it can be resolved again inside another
    // clone.
    std::optional<std::string> p = childPath(root, *target);
    if (!p) return false;
    out = json{{"child", *p}};
    return true;
}

// Looks for an asset without a name at any depth of nested arrays. A null passes, since it is not
// a string.
bool hasEmptyName(const json& v) {
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    if (v.is_array())
        for (const json& e : v)
            if (hasEmptyName(e)) return true;
    return false;
}

// Looks at the value itself and one level into an array, which is enough for a number, a vector or
// a colour.
bool hasNull(const json& v) {
    if (v.is_null()) return true;
    if (v.is_array())
        for (const json& e : v)
            if (e.is_null()) return true;
    return false;
}

/// A field's value as the snapshot keeps it, or false when it is not kept: click bindings and
/// structured data belong to the template, references outside the object are not ours to keep, and
/// runtime sprites or numbers that are not finite cannot be written back.
bool encodeField(const GameObject& root, const FieldInfo& f, Component* c, json& out) {
    switch (f.kind) {
    case FieldKind::Handlers:
    case FieldKind::Json:
        return false;
    case FieldKind::Object:
        return encodeObject(root, static_cast<ObjectRef*>(f.addr(c))->get(), out);
    case FieldKind::ObjectArray: {
        out = json::array();
        for (const ObjectRef& r : *static_cast<std::vector<ObjectRef>*>(f.addr(c))) {
            json e;
            // One reference that leads outside the tree drops the whole array, so no list is
            // stored with a gap or with shifted entries.
            if (!encodeObject(root, r.get(), e)) return false;
            out.push_back(std::move(e));
        }
        return true;
    }
    case FieldKind::ComponentRef:
    case FieldKind::ComponentArray: {
        // Single references and arrays share this loop; a single one takes the first entry at the
        // end, or null when there is none. What is stored is the path of the object that owns the
        // component, not which component it is.
        json list = json::array();
        for (const ComponentRef& r : f.readRefs(c)) {
            Component* k = r.get();
            json e;
            if (!encodeObject(root, k ? &k->gameObject() : nullptr, e)) return false;
            list.push_back(std::move(e));
        }
        if (f.kind == FieldKind::ComponentArray)
            out = std::move(list);
        else
            out = list.empty() ? json(nullptr) : list[0];
        return true;
    }
    case FieldKind::Sprite:
    case FieldKind::SpriteArray:
    case FieldKind::Clip:
    case FieldKind::ClipArray:
        out = fieldKindOps(f.kind).dump(f, c);
        // One nameless entry drops the whole field, also for the array kinds.
        return !hasEmptyName(out);
    case FieldKind::Float:
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Color:
        out = fieldKindOps(f.kind).dump(f, c);
        return !hasNull(out);
    default:
        out = fieldKindOps(f.kind).dump(f, c);
        return true;
    }
}

/// Reads snapshot values into a fresh clone's fields: references resolve inside the clone,
/// sprites and sounds through the engine's library. Every problem is kept.
class SnapshotReader : public FieldReader {
  public:
    // The root must be the fresh clone, not the template: each stored path is looked up below it,
    // and that is what makes the copy's references point at its own parts.
    SnapshotReader(GameObject& root, Engine& engine) : root_(root), engine_(engine) {}
    void problem(const std::string& path, std::string message) override {
        // Messages are joined with "; " and reading goes on, so one attempt reports everything
        // that is wrong. build takes a non-empty `error` as failure.
        if (!error.empty()) error += "; ";
        error += path + ": " + message;
    }
    bool object(const json& v, const std::string& path, ObjectRef& out) override {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        // The checks go from left to right for a reason: operator[] on a const json needs the key
        // to be present. A well-formed path to a part that does not exist falls through to the
        // problem below.
        if (v.is_object() && v.contains("child") && v["child"].is_string())
            if (GameObject* o = objectAtPath(root_, v["child"].get<std::string>())) {
                out = o;
                return true;
            }
        problem(path, "expected {\"child\": PATH} of a part of \"" + root_.name() + "\" or null, got " +
                          describeJson(v));
        return false;
    }
    // The parameter hides the member of the same name, so a failed lookup reports to the caller
    // and not to the collected text.
    SpritePtr sprite(const std::string& name, std::string* error) override {
        return engine_.assets().sprite(name, error);
    }
    ClipPtr clip(const std::string& name, std::string* error) override {
        return engine_.assets().clip(name, error);
    }
    const TypeInfo* findType(const std::string& name) override { return engine_.registry().find(name); }

    std::string error;

  private:
    GameObject& root_;
    Engine& engine_;
};

json vec2(Vec2 v) {
    return json::array({dumpFloat(v.x), dumpFloat(v.y)});
}
json vec3(Vec3 v) {
    return json::array({dumpFloat(v.x), dumpFloat(v.y), dumpFloat(v.z)});
}

/// Field readers for fromJson: each names the field and what it expected.
struct JsonIn {
    // Refers to the caller's string, which must outlive the reader. Each failure replaces the
    // text, because fromJson stops at the first one.
    std::string& error;
    // Returns false in every case so that a reader can report and leave in one statement. A null
    // `got` means the key is absent and gives "missing".
    bool fail(const std::string& where, const std::string& expected, const json* got) {
        error = where + ": expected " + expected +
                (got ? ", got " + describeJson(*got) : std::string(", missing"));
        return false;
    }
    const json* member(const json& o, const char* key) {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }
    bool number(const json& o, const char* key, const std::string& where, float& out) {
        const json* v = member(o, key);
        // The value is checked as a double before it is narrowed. The limit of 1e30 lies well
        // below the largest float, about 3.4e38, so the cast cannot overflow.
        if (!v || !v->is_number() || !std::isfinite(v->get<double>()) || std::fabs(v->get<double>()) > 1e30)
            return fail(where, "a finite number", v);
        out = float(v->get<double>());
        return true;
    }
    bool vector(const json& o, const char* key, const std::string& where, float* out, size_t n) {
        const json* v = member(o, key);
        bool ok = v && v->is_array() && v->size() == n;
        // Stops at the first bad element, by which time `out` may be partly filled. The callers
        // therefore pass a scratch array and copy from it only on success.
        for (size_t i = 0; ok && i < n; ++i) {
            const json& e = (*v)[i];
            ok = e.is_number() && std::isfinite(e.get<double>()) && std::fabs(e.get<double>()) <= 1e30;
            if (ok) out[i] = float(e.get<double>());
        }
        if (!ok) return fail(where, "an array of " + std::to_string(n) + " finite numbers", v);
        return true;
    }
    bool vec3(const json& o, const char* key, const std::string& where, Vec3& out) {
        float p[3];
        if (!vector(o, key, where, p, 3)) return false;
        out = {p[0], p[1], p[2]};
        return true;
    }
    bool path(const json& o, const std::string& where, std::string& out) {
        const json* v = member(o, "path");
        bool ok = v && v->is_string();
        if (ok) {
            const std::string& s = v->get_ref<const std::string&>();
            // Child indices separated by '/': "", "0", "2/1".
            bool digit = false;
            // `digit` tells whether the last character was a digit, so a slash is accepted only
            // after one. "2//1" fails at the second slash, "/1" at the first.
            for (char ch : s) {
                if (ch >= '0' && ch <= '9')
                    digit = true;
                else if (ch == '/' && digit)
                    digit = false;
                else
                    ok = false;
            }
            // The last character must be a digit too, which refuses "2/". The length limit bounds
            // how deep a path read from outside can go.
            ok = ok && (s.empty() || digit) && s.size() <= 256;
            if (ok) out = s;
        }
        if (!ok) return fail(where, "a path of child indices such as \"0/1\" (\"\" for the root)", v);
        return true;
    }
};

} // namespace

std::optional<std::string> childPath(const GameObject& root, const GameObject& o) {
    std::string path;
    // Climbs from the object to the root and puts each index in front: for child 1 of child 2 the
    // path grows from "1" to "2/1". The root itself gives "".
    for (const GameObject* cur = &o; cur != &root; cur = cur->parent()) {
        // The top was reached without meeting `root`, so the object lies in another tree.
        if (!cur->parent()) return std::nullopt;
        const std::string i = std::to_string(cur->siblingIndex());
        path = path.empty() ? i : i + "/" + path;
    }
    return path;
}

// An empty path gives the root. The result can be written to although `root` is const, so code
// that looks up a template's parts has to leave them unchanged.
GameObject* objectAtPath(const GameObject& root, const std::string& path) {
    GameObject* cur = const_cast<GameObject*>(&root);
    size_t at = 0;
    while (cur && at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        int index = 0;
        for (size_t i = at; i < end; ++i) {
            // The size test comes before the multiplication: with an index of at most 100000 the
            // next value is at most 1000009, so a long run of digits cannot overflow the int.
            if (path[i] < '0' || path[i] > '9' || index > 100000) return nullptr;
            index = index * 10 + (path[i] - '0');
        }
        // No digits between two slashes, or before the first one, is not a path.
        if (end == at) return nullptr;
        cur = cur->child(index);
        at = end + 1;
        if (end == path.size()) break;
    }
    return cur;
}

std::optional<ObjectSnapshot> ObjectSnapshot::capture(const GameObject& object, const GameObject& templ,
                                                      std::string& error) {
    if (!object.scene()) {
        error = "\"" + object.name() + "\" is not in a scene";
        return std::nullopt;
    }
    ObjectSnapshot s;
    s.prefab = templ.name();
    // The root gets its position and rotation from the scene-wide getters, while parts below it
    // keep local values. Of the rotation only the angle around z is stored.
    s.position = object.position();
    s.rotation = object.eulerAngles().z;
    s.scale = object.localScale();

    json fields = json::object();
    walk(object, "", [&](const GameObject& o, const std::string& path) {
        // Parts the game added after the clone was made (a flame stuck on it) are not the item's.
        const GameObject* t = objectAtPath(templ, path);
        if (!t) return;
        // Each part below the root is recorded even when it equals the template, with its active
        // flag. The root's own placement is already in the snapshot.
        if (!path.empty())
            s.parts.push_back(
                {path, o.activeSelf(), o.localPosition(), o.localEulerAngles().z, o.localScale()});
        // Includes a body on the root, under the path "". Velocities are stored apart from the
        // fields because restore can set them only at its very end.
        if (auto* body = o.getComponent<Rigidbody2D>())
            s.bodies.push_back({path, body->velocity(), body->angularVelocity()});

        const auto theirs = componentsByKey(*t);
        json comps = json::object();
        for (const auto& [key, c] : componentsByKey(o)) {
            auto it = theirs.find(key);
            // A component that the template's part does not have is left out, as a clone would
            // have nowhere to put it.
            if (it == theirs.end()) continue;
            Component* tc = it->second;
            json changed = json::object();
            if (c->enabled() != tc->enabled()) changed["enabled"] = c->enabled();
            for (const FieldInfo& f : c->type().fields) {
                json mine, template_value;
                // A value that cannot be kept is left out, so the restored copy has the template's
                // value there.
                if (!encodeField(object, f, c, mine)) continue;
                // The encoded forms are compared, not the raw values. A reference to the object's
                // own child 0 and the template's reference to its child 0 both read {"child": "0"}
                // and count as unchanged. If the template's value cannot be encoded, the object's
                // is stored.
                if (encodeField(templ, f, tc, template_value) && mine == template_value) continue;
                changed[f.name] = std::move(mine);
            }
            // Empty levels are dropped. With a speed of 5 against the template's 3 on the first
            // child, the entry is {"0": {TYPE: {"speed": 5}}}, and an untouched part has none.
            if (!changed.empty()) comps[key] = std::move(changed);
        }
        if (!comps.empty()) fields[path] = std::move(comps);
    });
    // Shared and const: copies of a snapshot can point at one tree because none of them can change
    // it.
    s.fields = std::make_shared<const json>(std::move(fields));
    return s;
}

GameObject* ObjectSnapshot::restore(Scene& scene, const GameObject& templ, std::string& error) const {
    Engine* engine = scene.engine();
    if (!engine) {
        error = "the scene has no engine";
        return nullptr;
    }
    // Everything that can be refused is refused here, before the scene is touched.
    std::vector<std::unique_ptr<GameObject>> copies = build(*engine, templ, error);
    if (copies.empty()) return nullptr;
    // Taken before the copies are moved: the move hands over ownership, the object stays where it
    // is in memory.
    GameObject* root = copies.front().get();
    // The root comes back active whatever its state at capture; only the parts below it have a
    // stored flag.
    root->setActive(true);
    scene.adopt(std::move(copies), {root});
    // The bodies exist now that the clone is active.
    for (const Body& b : bodies)
        if (GameObject* o = objectAtPath(*root, b.path))
            if (auto* body = o->getComponent<Rigidbody2D>()) {
                body->setVelocity(b.velocity);
                body->setAngularVelocity(b.angularVelocity);
            }
    return root;
}

// Covers what build checks: parts, components and field values. The paths of `bodies` are not
// looked at, and restore passes over one that leads to no body.
bool ObjectSnapshot::fits(Engine& engine, const GameObject& templ, std::string& error) const {
    // The same copy restore makes, dropped again: nothing reaches a scene.
    return !build(engine, templ, error).empty();
}

std::vector<std::unique_ptr<GameObject>> ObjectSnapshot::build(Engine& engine, const GameObject& templ,
                                                               std::string& error) const {
    // The first copy is the root of the clone. The vector owns the copies until restore hands them
    // to a scene, so returning early destroys them.
    std::vector<std::unique_ptr<GameObject>> copies = ObjectFactory::cloneTree(templ);
    GameObject* root = copies.front().get();
    root->setName(templ.name() + std::string(kCloneSuffix));
    root->setLocalPosition(position);
    root->setLocalEulerAngles({0, 0, rotation});
    root->setLocalScale(scale);
    for (const Part& p : parts) {
        GameObject* o = objectAtPath(*root, p.path);
        // An empty path would name the root, whose placement was set above, so it is refused like
        // a missing part. This ends the build at once, unlike problems with fields, which are
        // collected.
        if (!o || p.path.empty()) {
            error = "parts: \"" + templ.name() + "\" has no part at \"" + p.path + "\"";
            return {};
        }
        o->setLocalPosition(p.localPosition);
        o->setLocalEulerAngles({0, 0, p.localRotation});
        o->setLocalScale(p.localScale);
        o->setActive(p.active);
    }

    SnapshotReader in(*root, engine);
    // A snapshot that was neither captured nor read from JSON has no field tree, and then the
    // clone keeps the template's values.
    if (fields) {
        for (const auto& [path, comps] : fields->items()) {
            GameObject* o = objectAtPath(*root, path);
            if (!o || !comps.is_object()) {
                in.problem("fields/" + path, "\"" + templ.name() + "\" has no part here");
                // Skips just this part and reads on, so that the remaining problems are found in
                // the same attempt.
                continue;
            }
            const auto mine = componentsByKey(*o);
            for (const auto& [key, values] : comps.items()) {
                const std::string where = "fields/" + path + "/" + key;
                auto it = mine.find(key);
                if (it == mine.end() || !values.is_object()) {
                    in.problem(where, "no such component on this part of \"" + templ.name() + "\"");
                    continue;
                }
                Component* c = it->second;
                for (const auto& [name, value] : values.items()) {
                    // "enabled" shares the level with the field names but is a property of the
                    // component, so it is handled before the lookup among the type's fields.
                    if (name == "enabled") {
                        if (value.is_boolean())
                            c->setEnabled(value.get<bool>());
                        else
                            in.problem(where + "/enabled", "expected a boolean, got " + describeJson(value));
                        continue;
                    }
                    const FieldInfo* f = c->type().field(name);
                    // The same two kinds that encodeField leaves out. Refusing them here keeps
                    // click bindings and structured data the template's even when the JSON names
                    // them.
                    if (!f || f->kind == FieldKind::Handlers || f->kind == FieldKind::Json) {
                        in.problem(where + "/" + name, "not a field a snapshot keeps");
                        continue;
                    }
                    fieldKindOps(f->kind).decode(in, *f, c, value, where + "/" + name);
                }
            }
        }
    }
    if (!in.error.empty()) {
        // Nothing half-made reaches the scene: the copies go with this function.
        error = in.error;
        return {};
    }
    return copies;
}

// Writes each key even when its list is empty, because fromJson treats a missing one as an error.
json ObjectSnapshot::toJson() const {
    json out = json::object();
    out["prefab"] = prefab;
    out["position"] = vec3(position);
    out["rotation"] = dumpFloat(rotation);
    out["scale"] = vec3(scale);
    json ps = json::array();
    for (const Part& p : parts)
        ps.push_back({{"path", p.path},
                      {"active", p.active},
                      {"position", vec3(p.localPosition)},
                      {"rotation", dumpFloat(p.localRotation)},
                      {"scale", vec3(p.localScale)}});
    out["parts"] = std::move(ps);
    json bs = json::array();
    for (const Body& b : bodies)
        bs.push_back({{"path", b.path},
                      {"velocity", vec2(b.velocity)},
                      {"angularVelocity", dumpFloat(b.angularVelocity)}});
    out["bodies"] = std::move(bs);
    // Without a field tree an empty object is written, as null would not be read back.
    out["fields"] = fields ? *fields : json::object();
    return out;
}

JsonBuilder ObjectSnapshot::toJsonBuilder() const {
    return JsonBuilder(toJson());
}

// Keys it does not know are ignored. `error` names the place of the first failure, such as
// "parts/2/scale".
std::optional<ObjectSnapshot> ObjectSnapshot::fromJson(const json& j, std::string& error) {
    JsonIn in{error};
    if (!j.is_object()) {
        in.fail("snapshot", "an object", &j);
        return std::nullopt;
    }
    ObjectSnapshot s;
    const json* prefab = in.member(j, "prefab");
    if (!prefab || !prefab->is_string() || prefab->get_ref<const std::string&>().empty()) {
        in.fail("prefab", "a template name", prefab);
        return std::nullopt;
    }
    s.prefab = prefab->get<std::string>();
    // Each reader has filled in `error` by the time it returns false, so there is nothing to add
    // here.
    if (!in.vec3(j, "position", "position", s.position) ||
        !in.number(j, "rotation", "rotation", s.rotation) || !in.vec3(j, "scale", "scale", s.scale))
        return std::nullopt;

    const json* parts = in.member(j, "parts");
    if (!parts || !parts->is_array()) {
        in.fail("parts", "an array", parts);
        return std::nullopt;
    }
    for (size_t i = 0; i < parts->size(); ++i) {
        const json& p = (*parts)[i];
        const std::string where = "parts/" + std::to_string(i);
        if (!p.is_object()) {
            in.fail(where, "an object", &p);
            return std::nullopt;
        }
        Part part;
        const json* active = in.member(p, "active");
        // Checks how the path is written, not whether the template has such a part; no template is
        // at hand here.
        if (!in.path(p, where + "/path", part.path)) return std::nullopt;
        if (!active || !active->is_boolean()) {
            in.fail(where + "/active", "a boolean", active);
            return std::nullopt;
        }
        part.active = active->get<bool>();
        if (!in.vec3(p, "position", where + "/position", part.localPosition) ||
            !in.number(p, "rotation", where + "/rotation", part.localRotation) ||
            !in.vec3(p, "scale", where + "/scale", part.localScale))
            return std::nullopt;
        s.parts.push_back(std::move(part));
    }

    const json* bodies = in.member(j, "bodies");
    if (!bodies || !bodies->is_array()) {
        in.fail("bodies", "an array", bodies);
        return std::nullopt;
    }
    for (size_t i = 0; i < bodies->size(); ++i) {
        const json& b = (*bodies)[i];
        const std::string where = "bodies/" + std::to_string(i);
        if (!b.is_object()) {
            in.fail(where, "an object", &b);
            return std::nullopt;
        }
        Body body;
        // Scratch space: the velocity is copied over only once both numbers were accepted.
        float v[2];
        if (!in.path(b, where + "/path", body.path) || !in.vector(b, "velocity", where + "/velocity", v, 2) ||
            !in.number(b, "angularVelocity", where + "/angularVelocity", body.angularVelocity))
            return std::nullopt;
        body.velocity = {v[0], v[1]};
        s.bodies.push_back(std::move(body));
    }

    const json* fields = in.member(j, "fields");
    if (!fields || !fields->is_object()) {
        in.fail("fields", "an object {PATH: {TYPE: {FIELD: VALUE}}}", fields);
        return std::nullopt;
    }
    // Checks that parts and components are objects but leaves the values alone, since judging them
    // takes the field kinds of the component's type, which build looks up.
    for (const auto& [path, comps] : fields->items()) {
        if (!comps.is_object()) {
            in.fail("fields/" + path, "an object {TYPE: {FIELD: VALUE}}", &comps);
            return std::nullopt;
        }
        for (const auto& [key, values] : comps.items())
            if (!values.is_object()) {
                in.fail("fields/" + path + "/" + key, "an object {FIELD: VALUE}", &values);
                return std::nullopt;
            }
    }
    s.fields = std::make_shared<const json>(*fields);
    return s;
}

} // namespace sb
