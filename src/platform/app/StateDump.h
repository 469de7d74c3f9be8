#pragma once
// The state dump (--dump-state): everything a test or a bug report needs to see of a run's end.
//
// {"frame": N, "time": T, "scene": INDEX, "settings": {KEY: VALUE, ...},
//  "objects": [{"path": "A/B", "name": "B", "tag": "...", "active": true, "activeSelf": true,
//               "position": [x, y, z], "rotation": z, "scale": [x, y, z],
//               "components": {"Type": {"enabled": true, FIELD: VALUE, ...}, "Type#1": {...}}}, ...]}
//
// "frame" counts the frames the engine ran, "time" is the scene's time in seconds; "active" is the
// object's active state in the hierarchy, "position" and "rotation" (degrees about z) are world
// values, "scale" is local. Objects come in scene order; a second component of a type is "Type#1".
// Field values: numbers, booleans, strings, [x, y], [x, y, z], colours [r, g, b, a], enum names,
// sprite and sound names, object and component references as the target object's path (templates
// as {"prefab": PATH}) or null, arrays of these, click bindings as {"target", "component",
// "handler", "arg"} and structured data as written in the file.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sb {

class Engine;

/// The dump of the engine's current scene and stored settings.
nlohmann::json stateDump(Engine& engine);
/// Writes the dump, pretty-printed, to `file`; false with `error` when the file cannot be written.
bool writeStateDump(Engine& engine, const std::string& file, std::string& error);

} // namespace sb
