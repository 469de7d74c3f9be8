/*
 * Reads component fields from JSON, copies them between components and writes them back out as
 * JSON. A table with one row per field kind pairs the text used in error messages with a decode, a
 * copy and a dump function; fieldKindOps picks the row, and the FieldInfo passed along supplies
 * the address, range, enum names or reference accessors of the concrete field. Decoders check the
 * value first and report trouble through the FieldReader under a slash-separated path. Copies can
 * send object and component references through a remap, so that a copied group of objects can
 * point at itself instead of at its source.
 */
#include "platform/engine/FieldKinds.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/CharConv.h"
#include "platform/engine/ContentFile.h"
#include "platform/engine/GameObject.h"

namespace sb {

using json = nlohmann::json;

namespace {

// Words a range for an error message: 0 to 10 gives "from 0 to 10", or "more than 0 and up to 10"
// when the lower end is open. JSON prints the double 10 as "10.0", so that tail is cut off.
std::string rangeText(const NumberRange& r) {
    auto num = [](double d) {
        std::string s = json(d).dump();
        if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
        return s;
    };
    return (r.openLo ? "more than " + num(r.lo) + " and up to " : "from " + num(r.lo) + " to ") + num(r.hi);
}

// Stands in for the range of a number or vector field that declares none.
constexpr NumberRange kAnyNumber{-kMaxFileNumber, kMaxFileNumber};
// Colours are clamped where they are drawn; a test scene writes an alpha of 3 on purpose.
constexpr NumberRange kColorPart{-kMaxFileNumber, kMaxFileNumber};

// The cast is unchecked: V must be exactly the type of the member behind the field. The row chosen
// by the field's kind is what keeps the two in step, so a kind's decode, copy and dump must agree
// on V.
template <class V> V& at(const FieldInfo& f, Component* c) {
    return *static_cast<V*>(f.addr(c));
}

// Returns void so that a decoder can report and leave in one statement, before it has written to
// the field.
void bad(FieldReader& in, const FieldInfo& f, const json& v, const std::string& path) {
    in.problem(path, std::string("expected ") + fieldKindOps(f.kind).expected + ", got " + describeJson(v));
}

// ---- decode ----

void decodeBool(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    if (!v.is_boolean()) return bad(in, f, v, path);
    at<bool>(f, c) = v.get<bool>();
}

// A value written as 3.0 is a floating-point number in JSON and is refused here. The range is
// checked before the cast because converting a double that int can't hold is undefined, so a
// declared range must stay within int.
void decodeInt(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    if (!v.is_number_integer()) return bad(in, f, v, path);
    double d;
    // Whole numbers keep the general limit of any number unless the field declares its own.
    if (in.number(v, f.range.value_or(kAnyNumber), path, d)) at<int>(f, c) = int(d);
}

// Whole numbers are accepted too: 3 is read as 3.0.
void decodeFloat(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    if (!v.is_number()) return bad(in, f, v, path);
    double d;
    if (in.number(v, f.range.value_or(kAnyNumber), path, d)) at<float>(f, c) = float(d);
}

void decodeString(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    if (!v.is_string()) return bad(in, f, v, path);
    at<std::string>(f, c) = v.get<std::string>();
}

// p can start uninitialised because a successful read with both limits at 2 fills both parts.
// `reported` avoids a second message: an out-of-range part was already reported under its own
// path, a wrong shape was not.
void decodeVec2(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    float p[2];
    bool reported;
    if (!in.vector(v, p, 2, 2, f.range.value_or(kAnyNumber), path, reported)) {
        if (!reported) bad(in, f, v, path);
        return;
    }
    at<Vec2>(f, c) = {p[0], p[1]};
}

// The third part is optional: [4, 5] reads as (4, 5, 0), because the reader leaves parts that
// aren't in the array at their starting value.
void decodeVec3(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    float p[3] = {0, 0, 0};
    bool reported;
    if (!in.vector(v, p, 2, 3, f.range.value_or(kAnyNumber), path, reported)) {
        if (!reported) bad(in, f, v, path);
        return;
    }
    at<Vec3>(f, c) = {p[0], p[1], p[2]};
}

// Starts from opaque white so that a missing alpha means 1: [1, 0, 0] is opaque red. Colours use
// the fixed colour range; a range declared on the field is not looked at.
void decodeColor(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    float p[4] = {1, 1, 1, 1};
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string& s = v.get_ref<const std::string&>();
        // Each character after the # is checked here because strtol would otherwise accept a sign,
        // a space or stop early without an error.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return bad(in, f, v, path);
        // i steps over digit pairs, which start at i + 1 because of the #. "#ff8000" gives ff = 1,
        // 80 = 128/255 (about 0.502) and 00 = 0; at i = 6 the loop ends and alpha keeps its 1.
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            p[i / 2] = float(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16)) / 255.f;
    } else {
        bool reported;
        if (!in.vector(v, p, 3, 4, kColorPart, path, reported)) {
            if (!reported) bad(in, f, v, path);
            return;
        }
    }
    at<Color>(f, c) = {p[0], p[1], p[2], p[3]};
}

// The field holds the position of the name in enumNames as an int: with names A, B, C, "C" stores
// 2. The order of the names must therefore match the enum's values. The match is exact, including
// case.
void decodeEnum(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    if (!v.is_string()) return bad(in, f, v, path);
    auto it = std::find(f.enumNames.begin(), f.enumNames.end(), v.get<std::string>());
    if (it == f.enumNames.end()) {
        std::string names;
        for (auto& n : f.enumNames)
            names += (names.empty() ? "" : ", ") + n;
        in.problem(path, "expected one of " + names + ", got " + describeJson(v));
        return;
    }
    at<int>(f, c) = int(it - f.enumNames.begin());
}

/// A sprite or sound, single or array, looked up by name.
template <class P, bool Array, bool Sprite>
void decodeAsset(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    // null means "no asset" and is not a problem. A name that isn't found is reported with the
    // text the lookup put in err.
    auto one = [&](const json& e, const std::string& p, P& out) {
        if (e.is_null()) return;
        if (!e.is_string()) {
            in.problem(p, std::string("expected a ") + (Sprite ? "sprite" : "sound") + " name, got " +
                              describeJson(e));
            return;
        }
        std::string err;
        if constexpr (Sprite)
            out = in.sprite(e.get<std::string>(), &err);
        else
            out = in.clip(e.get<std::string>(), &err);
        if (!out) in.problem(p, err);
    };
    // The value is written even after a problem, so a name that isn't found clears the field
    // instead of leaving the component's default in place.
    if constexpr (!Array) {
        P value;
        one(v, path, value);
        at<P>(f, c) = value;
    } else {
        if (!v.is_array()) return bad(in, f, v, path);
        // Sized up front so that positions match the JSON: ["a", null, "b"] gives three entries
        // with an empty one in the middle, and a bad name leaves a gap without moving the later
        // ones.
        std::vector<P> list(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            one(v[i], path + "/" + std::to_string(i), list[i]);
        at<std::vector<P>>(f, c) = list;
    }
}

// A failed lookup leaves the field as it was.
void decodeObject(FieldReader& in, const FieldInfo& f, Component* c, const json& v, const std::string& path) {
    ObjectRef r;
    if (in.object(v, path, r)) at<ObjectRef>(f, c) = r;
}

void decodeObjectArray(FieldReader& in, const FieldInfo& f, Component* c, const json& v,
                       const std::string& path) {
    if (!v.is_array()) return bad(in, f, v, path);
    // The results of the lookups are not checked: a failed entry keeps its place, and the array is
    // still stored at full length.
    std::vector<ObjectRef> list(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        in.object(v[i], path + "/" + std::to_string(i), list[i]);
    at<std::vector<ObjectRef>>(f, c) = list;
}

void decodeComponentRef(FieldReader& in, const FieldInfo& f, Component* c, const json& v,
                        const std::string& path) {
    ComponentRef r;
    // Component references go through the field's own accessor, not through at(), and that
    // accessor takes a list. A single reference is passed as a list of one, so both kinds share
    // the same copy function.
    if (in.component(f, v, path, r)) f.writeRefs(c, {r});
}

void decodeComponentArray(FieldReader& in, const FieldInfo& f, Component* c, const json& v,
                          const std::string& path) {
    if (!v.is_array()) return bad(in, f, v, path);
    std::vector<ComponentRef> list(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        in.component(f, v[i], path + "/" + std::to_string(i), list[i]);
    f.writeRefs(c, list);
}

// Unlike the reference arrays, an entry with a problem is left out and the ones after it move up,
// so one bad binding does not cost the others. The checks build on each other: the target must be
// known before its components can be searched, and the type before its handlers can.
void decodeHandlers(FieldReader& in, const FieldInfo& f, Component* c, const json& v,
                    const std::string& path) {
    if (!v.is_array()) return bad(in, f, v, path);
    std::vector<HandlerBinding> list;
    for (size_t i = 0; i < v.size(); ++i) {
        const json& b = v[i];
        std::string bp = path + "/" + std::to_string(i);
        if (!b.is_object() || !b.contains("handler") || !b["handler"].is_string() ||
            !b.contains("component") || !b["component"].is_string()) {
            in.problem(bp,
                       "expected {\"target\": PATH, \"component\": TYPE, \"handler\": NAME, \"arg\": TEXT}");
            continue;
        }
        HandlerBinding hb;
        hb.component = b["component"].get<std::string>();
        hb.handler = b["handler"].get<std::string>();
        // The argument is kept as text whatever its JSON type: "5" and 5 both become 5, true
        // becomes the word true.
        if (b.contains("arg")) {
            const json& a = b["arg"];
            hb.arg = a.is_string() ? a.get<std::string>() : a.dump();
        }
        // Without a "target" the binding calls a component on the object that owns this field. A
        // lookup can also succeed with an empty reference, which is no use as a target and is
        // refused below.
        ObjectRef target = &c->gameObject();
        if (b.contains("target") && !in.object(b["target"], bp + "/target", target)) continue;
        if (!target) {
            in.problem(bp + "/target", "expected an object path");
            continue;
        }
        hb.target = target;
        const TypeInfo* t = in.findType(hb.component);
        if (!t) {
            in.problem(bp + "/component", "unknown component \"" + hb.component + "\"");
            continue;
        }
        // Compares type descriptions by address, so the target needs a component of exactly the
        // named type; one derived from it does not count.
        bool onTarget = false;
        for (Component* k : target->components())
            onTarget |= (&k->type() == t);
        if (!onTarget) {
            in.problem(bp + "/component", "object \"" + target->name() + "\" has no " + hb.component);
            continue;
        }
        const HandlerInfo* h = t->handler(hb.handler);
        if (!h) {
            in.problem(bp + "/handler", "unknown handler \"" + hb.handler + "\" of " + hb.component);
            continue;
        }
        // Looks at the JSON value, not at the text saved above: a quoted "5" is refused for a
        // number handler, and so is a missing argument.
        if ((h->arg == HandlerInfo::Arg::Int || h->arg == HandlerInfo::Arg::Float) &&
            !(b.contains("arg") && b["arg"].is_number())) {
            in.problem(bp + "/arg", "handler " + hb.handler + " expects a number argument");
            continue;
        }
        list.push_back(std::move(hb));
    }
    at<std::vector<HandlerBinding>>(f, c) = list;
}

// Takes any JSON without a check and keeps its own copy. Because that copy is const, copied fields
// can share it.
void decodeJson(FieldReader&, const FieldInfo& f, Component* c, const json& v, const std::string&) {
    at<JsonValue>(f, c) = std::make_shared<const json>(v);
}

// ---- copy ----

ObjectRef mapObject(const ObjectRef& r, const RefRemap* remap) {
    // An empty reference stays empty. Without a remap, or with one that has no object function,
    // the copy points at the same object as the source; otherwise the function's answer is used as
    // it is, null included.
    GameObject* g = r.get();
    if (g && remap && remap->object) g = remap->object(g);
    return ObjectRef(g);
}

// For kinds that hold no object or component references; the remap is ignored.
template <class V> void copyPlain(const FieldInfo& f, Component* from, Component* to, const RefRemap*) {
    at<V>(f, to) = at<V>(f, from);
}

void copyObject(const FieldInfo& f, Component* from, Component* to, const RefRemap* remap) {
    at<ObjectRef>(f, to) = mapObject(at<ObjectRef>(f, from), remap);
}

void copyObjectArray(const FieldInfo& f, Component* from, Component* to, const RefRemap* remap) {
    auto& src = at<std::vector<ObjectRef>>(f, from);
    auto& dst = at<std::vector<ObjectRef>>(f, to);
    // The target is emptied before the source is read, so `from` and `to` must be different
    // components.
    dst.clear();
    dst.reserve(src.size());
    for (auto& r : src)
        dst.push_back(mapObject(r, remap));
}

// Works on a copy of the list, so the source's references are not changed. Empty references skip
// the remap and stay empty, which keeps the positions.
void copyComponents(const FieldInfo& f, Component* from, Component* to, const RefRemap* remap) {
    std::vector<ComponentRef> refs = f.readRefs(from);
    if (remap && remap->component)
        for (auto& r : refs)
            if (Component* k = r.get()) r = ComponentRef(remap->component(k));
    f.writeRefs(to, refs);
}

// The component and handler are stored as names, so the target is the one part that needs
// remapping.
void copyHandlers(const FieldInfo& f, Component* from, Component* to, const RefRemap* remap) {
    auto& dst = at<std::vector<HandlerBinding>>(f, to);
    dst = at<std::vector<HandlerBinding>>(f, from);
    for (auto& b : dst)
        b.target = mapObject(b.target, remap);
}

// ---- dump ----

json vec2(Vec2 v) {
    return json::array({dumpFloat(v.x), dumpFloat(v.y)});
}
json vec3(Vec3 v) {
    return json::array({dumpFloat(v.x), dumpFloat(v.y), dumpFloat(v.z)});
}

json dumpBool(const FieldInfo& f, Component* c) {
    return at<bool>(f, c);
}
json dumpInt(const FieldInfo& f, Component* c) {
    return at<int>(f, c);
}
json dumpFloatField(const FieldInfo& f, Component* c) {
    return dumpFloat(at<float>(f, c));
}
json dumpString(const FieldInfo& f, Component* c) {
    return at<std::string>(f, c);
}
json dumpVec2(const FieldInfo& f, Component* c) {
    return vec2(at<Vec2>(f, c));
}
json dumpVec3(const FieldInfo& f, Component* c) {
    return vec3(at<Vec3>(f, c));
}
json dumpColor(const FieldInfo& f, Component* c) {
    Color k = at<Color>(f, c);
    return json::array({dumpFloat(k.r), dumpFloat(k.g), dumpFloat(k.b), dumpFloat(k.a)});
}
// A number with no name is written as the plain number, which keeps it visible and avoids reading
// past the names.
json dumpEnum(const FieldInfo& f, Component* c) {
    int v = at<int>(f, c);
    if (v >= 0 && size_t(v) < f.enumNames.size()) return f.enumNames[size_t(v)];
    return v;
}
template <class P> json assetName(const P& p) {
    return p ? json(p->name) : json(nullptr);
}
template <class P> json dumpAsset(const FieldInfo& f, Component* c) {
    return assetName(at<P>(f, c));
}
template <class P> json dumpAssetArray(const FieldInfo& f, Component* c) {
    json a = json::array();
    for (auto& s : at<std::vector<P>>(f, c))
        a.push_back(assetName(s));
    return a;
}
json dumpObject(const FieldInfo& f, Component* c) {
    return dumpObjectRef(at<ObjectRef>(f, c).get());
}
json dumpObjectArray(const FieldInfo& f, Component* c) {
    json a = json::array();
    for (auto& r : at<std::vector<ObjectRef>>(f, c))
        a.push_back(dumpObjectRef(r.get()));
    return a;
}
// A component is written as the path of the object it sits on, the form FieldReader::component
// looks up. Which component on that object was meant is not recorded.
json componentOwners(const FieldInfo& f, Component* c) {
    json a = json::array();
    for (auto& r : f.readRefs(c)) {
        Component* t = r.get();
        a.push_back(t ? dumpObjectRef(&t->gameObject()) : json(nullptr));
    }
    return a;
}
// Shares the array version and takes its first entry; an empty list becomes null.
json dumpComponentRef(const FieldInfo& f, Component* c) {
    json a = componentOwners(f, c);
    return a.empty() ? json(nullptr) : a[0];
}
json dumpHandlers(const FieldInfo& f, Component* c) {
    json a = json::array();
    for (auto& b : at<std::vector<HandlerBinding>>(f, c))
        a.push_back({{"target", dumpObjectRef(b.target.get())},
                     {"component", b.component},
                     {"handler", b.handler},
                     {"arg", b.arg}});
    return a;
}
json dumpJson(const FieldInfo& f, Component* c) {
    const JsonValue& v = at<JsonValue>(f, c);
    return v ? *v : json(nullptr);
}

// In FieldKind order.
const FieldKindOps kOps[] = {
    {"a boolean", decodeBool, copyPlain<bool>, dumpBool},
    {"an integer", decodeInt, copyPlain<int>, dumpInt},
    {"a number", decodeFloat, copyPlain<float>, dumpFloatField},
    {"a string", decodeString, copyPlain<std::string>, dumpString},
    {"a 2D vector [x, y]", decodeVec2, copyPlain<Vec2>, dumpVec2},
    {"a 3D vector [x, y, z]", decodeVec3, copyPlain<Vec3>, dumpVec3},
    {"a colour [r, g, b] or [r, g, b, a]", decodeColor, copyPlain<Color>, dumpColor},
    {"one of the names", decodeEnum, copyPlain<int>, dumpEnum},
    {"a sprite name or null", decodeAsset<SpritePtr, false, true>, copyPlain<SpritePtr>,
     dumpAsset<SpritePtr>},
    {"an array of sprite names", decodeAsset<SpritePtr, true, true>, copyPlain<std::vector<SpritePtr>>,
     dumpAssetArray<SpritePtr>},
    {"a sound name or null", decodeAsset<ClipPtr, false, false>, copyPlain<ClipPtr>, dumpAsset<ClipPtr>},
    {"an array of sound names", decodeAsset<ClipPtr, true, false>, copyPlain<std::vector<ClipPtr>>,
     dumpAssetArray<ClipPtr>},
    {"an object path, {\"prefab\": NAME} or null", decodeObject, copyObject, dumpObject},
    {"an array of object paths or {\"prefab\": NAME}", decodeObjectArray, copyObjectArray, dumpObjectArray},
    {"an object path or null", decodeComponentRef, copyComponents, dumpComponentRef},
    {"an array of object paths", decodeComponentArray, copyComponents, componentOwners},
    {"an array of {\"target\", \"component\", \"handler\", \"arg\"}", decodeHandlers, copyHandlers,
     dumpHandlers},
    {"JSON data", decodeJson, copyPlain<JsonValue>, dumpJson},
};
// Catches a kind added without a row, provided Json stays the last kind. Two rows in swapped order
// still compile, so a new row must go at its kind's position.
static_assert(std::size(kOps) == size_t(FieldKind::Json) + 1, "one entry per field kind, in order");

} // namespace

// The index is not checked: k must be one of the declared kinds.
const FieldKindOps& fieldKindOps(FieldKind k) {
    return kOps[size_t(k)];
}

const char* fieldKindName(FieldKind k) {
    return fieldKindOps(k).expected;
}

// Both components must be of type t, since each field's address is worked out for both from the
// same FieldInfo. With a null remap, references in the copy keep pointing where the source's do.
void copyFields(const TypeInfo& t, Component* from, Component* to, const RefRemap* remap) {
    for (const FieldInfo& f : t.fields)
        fieldKindOps(f.kind).copy(f, from, to, remap);
}

// v must already be known to be a number, because get<double> throws on other types. On failure
// `out` is left alone.
bool FieldReader::number(const json& v, const NumberRange& r, const std::string& path, double& out) {
    double d = v.get<double>();
    if (!std::isfinite(d) || !r.contains(d)) {
        problem(path, "expected a number " + rangeText(r) + ", got " + describeJson(v));
        return false;
    }
    out = d;
    return true;
}

// Returns false in two ways: with `reported` false the shape is wrong and the caller must report
// it; with `reported` true a part was out of range and has its message. Parts before a failing one
// may already be in `out`, so callers read into a local array first.
bool FieldReader::vector(const json& v, float* out, size_t minN, size_t maxN, const NumberRange& r,
                         const std::string& path, bool& reported) {
    reported = false;
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    // A pass of its own, so that [1, "x"] gets one message about the shape before any part is
    // checked for range or written.
    for (size_t i = 0; i < v.size(); ++i)
        if (!v[i].is_number()) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        double d;
        if (!number(v[i], r, path + "/" + std::to_string(i), d)) {
            reported = true;
            return false;
        }
        out[i] = float(d);
    }
    return true;
}

// For callers with their own wording: a wrong shape is reported as `expected`, so a false result
// needs no further message.
bool FieldReader::vector(const json& v, float* out, size_t minN, size_t maxN, const NumberRange& r,
                         const std::string& path, const char* expected) {
    bool reported;
    if (vector(v, out, minN, maxN, r, path, reported)) return true;
    if (!reported) problem(path, std::string(expected) + ", got " + describeJson(v));
    return false;
}

bool FieldReader::component(const FieldInfo& f, const json& v, const std::string& path, ComponentRef& out) {
    ObjectRef o;
    if (!object(v, path, o)) return false;
    // null is a valid way to say "no component", so this is a success with an empty reference.
    if (!o) {
        out = nullptr;
        return true;
    }
    // The first component the field accepts wins, in the object's component order.
    for (Component* c : o->components())
        if (f.accepts(c)) {
            out = ComponentRef(c);
            return true;
        }
    problem(path, "object \"" + o->name() + "\" has no " + f.refTypeName + " component");
    return false;
}

// Goes through text because widening a float exposes its rounding: 0.1f cast to double prints as
// 0.10000000149011612, while its short text read back as a double prints as 0.1. JSON has no
// infinity or NaN, so those become null.
json dumpFloat(float v) {
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    // One byte is held back for the terminating zero that strtod needs.
    auto r = toChars(buf, buf + sizeof buf - 1, v);
    *r.ptr = 0;
    return std::strtod(buf, nullptr);
}

// An object that belongs to no scene is taken to be part of a prefab and written as {"prefab":
// path}, which keeps it apart from a scene object with the same path.
json dumpObjectRef(const GameObject* o) {
    if (!o) return nullptr;
    if (!o->scene()) return json{{"prefab", o->path()}};
    return o->path();
}

} // namespace sb
