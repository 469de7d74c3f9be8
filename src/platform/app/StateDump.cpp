/*
 * Builds a JSON picture of the engine's current scene, screen and settings, and writes it to a
 * file on request. stateDump collects the general values, brings the UI layout up to date, and
 * then walks the scene's objects, whose components are dumped field by field from their type
 * information. That order matters because the screen rectangles of the objects are read from the
 * layout. Without a scene the dump keeps the same top-level keys, with neutral values.
 */
#include "platform/app/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldKinds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UiLayout.h"

namespace sb {

using nlohmann::json;

namespace {

json num(float v) {
    return dumpFloat(v);
}

json vec(Vec3 v) {
    return json::array({num(v.x), num(v.y), num(v.z)});
}

json objectDump(GameObject& o) {
    json comps = json::object();
    std::map<std::string, int> seen;
    for (Component* c : o.components()) {
        const TypeInfo& t = c->type();
        // Counts earlier components of the same type, starting at 0: the first keeps the plain
        // type name, the second gets "#1". Without the suffix the later one would overwrite the
        // earlier in the JSON object.
        int n = seen[t.name]++;
        json fields = json::object();
        fields["enabled"] = c->enabled();
        for (const FieldInfo& f : t.fields)
            fields[f.name] = fieldKindOps(f.kind).dump(f, c);
        comps[n == 0 ? t.name : t.name + "#" + std::to_string(n)] = std::move(fields);
    }
    json out = {{"path", o.path()},
                {"name", o.name()},
                {"tag", o.tag()},
                {"active", o.activeInHierarchy()},
                {"activeSelf", o.activeSelf()},
                {"position", vec(o.position())},
                {"rotation", num(o.eulerAngles().z)},
                {"scale", vec(o.localScale())},
                {"components", std::move(comps)}};
    // Where it takes presses on screen, as the dumped frame laid it out.
    if (auto* rt = o.getComponent<RectTransform>(); rt && o.activeInHierarchy()) {
        // Left out for inactive objects, so a reader has to expect the key to be missing.
        ScreenRect r = rt->screenRect();
        out["screenRect"] = json::array({num(r.x), num(r.y), num(r.w), num(r.h)});
    }
    return out;
}

json screenDump(Engine& engine, Scene* scene) {
    Vec2 size = engine.screenSize();
    json view = json::array({0, 0, 0, 0});
    if (Camera* cam = scene ? scene->mainCamera() : nullptr) {
        Vec2 half = cam->halfExtents();
        Vec3 c = cam->gameObject().position();
        // Left, bottom, right, top in world units: a camera at (2, 1) with half extents (8, 4.5)
        // gives [-6, -3.5, 10, 5.5]. Without a main camera it stays four zeros.
        view = json::array({num(c.x - half.x), num(c.y - half.y), num(c.x + half.x), num(c.y + half.y)});
    }
    return {{"width", num(size.x)},
            {"height", num(size.y)},
            {"dpi", num(engine.dpi())},
            {"view", std::move(view)}};
}

} // namespace

json stateDump(Engine& engine) {
    json out = json::object();
    Scene* scene = engine.scene();
    out["frame"] = engine.frameCount();
    out["time"] = scene ? scene->time() : 0.0;
    // An index of -1 tells a reader that no scene was loaded.
    out["scene"] = scene ? scene->index() : -1;
    json settings = json::object();
    for (auto& [key, value] : engine.settings().all())
        settings[key] = value;
    out["settings"] = std::move(settings);
    // The rects below as laid out for this screen, even when nothing was drawn since a change.
    if (scene) UiLayout::of(*scene).ensure(*scene, engine.screenSize());
    out["screen"] = screenDump(engine, scene);
    json objects = json::array();
    if (scene)
        for (GameObject* o : scene->allObjects())
            objects.push_back(objectDump(*o));
    out["objects"] = std::move(objects);
    return out;
}

bool writeStateDump(Engine& engine, const std::string& file, std::string& error) {
    // Opening truncates the file before the dump is built, so earlier contents are gone even if
    // writing fails later.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = file + ": cannot write the state dump";
        return false;
    }
    // The replace handler swaps invalid UTF-8 in names or texts for a replacement character; the
    // default handler would throw.
    f << stateDump(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Stream output is buffered, so an error such as a full disk may show only after the flush;
    // the test below relies on it.
    f.flush();
    if (!f) {
        error = file + ": writing the state dump failed";
        return false;
    }
    return true;
}

} // namespace sb
