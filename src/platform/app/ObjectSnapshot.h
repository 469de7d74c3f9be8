#pragma once
// The state of an object cloned from a template, kept so that it can be brought back after it was
// destroyed, or written to a file and read back: the template's name, the root's world pose, each
// part's own transform and active flag, every body's velocities, and the reflected fields that
// differ from the template's. Object references are kept only where they point inside the object
// (as a path of child indices); references to anything outside it keep the template's value.
//
// As JSON:
//   {"prefab": NAME, "position": [x, y, z], "rotation": DEGREES, "scale": [x, y, z],
//    "parts": [{"path": "0/1", "active": true, "position": [x, y, z], "rotation": DEGREES,
//               "scale": [x, y, z]}, ...],                       (local values, the root excluded)
//    "bodies": [{"path": "", "velocity": [vx, vy], "angularVelocity": DEGREES_PER_S}, ...],
//    "fields": {PATH: {"Type" or "Type#1": {"enabled": true, FIELD: VALUE, ...}}}}
// A path is "" for the root and child indices separated by '/' below it. Field values are written
// as the state dump writes them; an object or component reference inside the object is
// {"child": PATH}, none is null.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/CheckedJson.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace sb {

class Engine;
class GameObject;
class Scene;

class ObjectSnapshot {
  public:
    /// One object below the root: its local transform and own active flag.
    struct Part {
        std::string path;
        bool active = true;
        Vec3 localPosition;
        float localRotation = 0; ///< degrees about z
        Vec3 localScale{1, 1, 1};
    };
    /// One Rigidbody2D of the tree (the first on its object).
    struct Body {
        std::string path;
        Vec2 velocity;             ///< units/s
        float angularVelocity = 0; ///< degrees/s
    };

    /// The template's name (for a prefab's root, the prefab's name).
    std::string prefab;
    /// The root's world position, rotation (degrees about z) and local scale.
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    std::vector<Part> parts;
    std::vector<Body> bodies;
    /// {PATH: {"Type": {FIELD: VALUE}}}: only the fields whose values differ from the template's.
    JsonValue fields;

    /// Captures `object`, a clone of `templ` living in a scene; nullopt with `error` when it is not
    /// in a scene or its tree no longer matches the template's at the root.
    static std::optional<ObjectSnapshot> capture(const GameObject& object, const GameObject& templ,
                                                 std::string& error);
    /// Clones `templ` into `scene` with the captured state and activates it (named like any clone,
    /// "<name>(Clone)"); velocities are set once its bodies exist. nullptr with `error` (nothing
    /// added to the scene) when a captured part or field does not fit the template. Main thread.
    GameObject* restore(Scene& scene, const GameObject& templ, std::string& error) const;
    /// Whether restore would succeed with `templ`, changing nothing (it makes the same copy and drops
    /// it): false with restore's `error`. For checking a whole save file before building any of it.
    bool fits(Engine& engine, const GameObject& templ, std::string& error) const;

    nlohmann::json toJson() const;
    /// toJson for a document built with JsonBuilder.
    JsonBuilder toJsonBuilder() const;
    /// Reads what toJson wrote; nullopt with `error` naming the field and what was expected. The
    /// field values are checked against the template only by restore.
    static std::optional<ObjectSnapshot> fromJson(const nlohmann::json& j, std::string& error);

  private:
    /// The template's copy with the captured state, outside any scene; empty with `error` when the
    /// state does not fit it.
    std::vector<std::unique_ptr<GameObject>> build(Engine& engine, const GameObject& templ,
                                                   std::string& error) const;
};

/// Path of child indices from `root` down to `o` ("" for the root itself); empty optional when `o`
/// is not in root's tree.
std::optional<std::string> childPath(const GameObject& root, const GameObject& o);
/// The object at a path of child indices below `root`, or nullptr.
GameObject* objectAtPath(const GameObject& root, const std::string& path);

} // namespace sb
