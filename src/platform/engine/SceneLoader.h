#pragma once
// Scene and prefab files: JSON (comments allowed) under assets/scenes and assets/prefabs.
//
// An object:   {"name": "Bin", "tag": "Untagged", "active": true, "position": [x, y, z],
//               "rotation": z or [x, y, z], "scale": [x, y, z],
//               "components": [{"type": "SpriteRenderer", "sprite": "ui/coin", ...}, ...],
//               "children": [ ...objects... ]}
// An instance of a prefab: {"prefab": "Bin", "name"?, "position"?, ..., "children"?: [...],
//               "overrides": {"path/inside": {"active": false, "components": {"Type" or "Type#1": {field:
//               value}}}}}
// Field values: numbers, booleans, strings, [x, y(, z)], [r, g, b(, a)], sprite and sound names,
// object references as a path of names inside the same file ("Canvas/CashText"; in a prefab file
// paths start below the prefab root and "" is the root itself), templates as {"prefab": "Name"},
// null for none.
// A scene file: {"gravity": [0, -9.81], "objects": [ ...objects... ]}. A prefab file is one object.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/GameObject.h"

namespace sb {

class AssetLibrary;
class Scene;
class Engine;

/// One problem in a content file: which file, where in it (a JSON pointer), and what was expected.
struct AssetProblem {
    std::string file;
    std::string path;
    std::string message;
    std::string str() const { return file + ": " + (path.empty() ? "" : path + ": ") + message; }
};

/// Object templates loaded from prefab files, once each, kept outside any scene.
class PrefabLibrary {
  public:
    /// Templates are made in `context` (the engine's tables) and live until the library goes.
    PrefabLibrary(ObjectContext& context, AssetLibrary& assets, std::string dir);
    ~PrefabLibrary();
    /// The template's root, loading the file on first use; nullptr (with the problems added) when
    /// the file is missing or bad. A failed prefab reports its own problems only once.
    GameObject* get(const std::string& name, std::vector<AssetProblem>& problems);
    /// Names of every prefab file in the folder.
    std::vector<std::string> available() const;
    const std::string& dir() const { return dir_; }
    std::string fileOf(const std::string& name) const;

  private:
    ObjectContext& context_;
    AssetLibrary& assets_;
    std::string dir_;
    std::unordered_map<std::string, std::vector<std::unique_ptr<GameObject>>> owned_;
    std::unordered_map<std::string, GameObject*> roots_;
    std::unordered_set<std::string> failed_;
    std::vector<std::string> loading_; // for cycle detection
    friend struct FileBuilder;
};

/// What a loaded scene file gives besides its objects.
struct SceneSettings {
    Vec2 gravity{0, -9.81f};
};

/// A scene file read into objects that are not in any scene yet.
struct ParsedScene {
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> roots;
    SceneSettings settings;
};

/// Reads a scene file. On any problem it returns nullptr and every problem of the file.
std::unique_ptr<ParsedScene> parseSceneFile(Engine& engine, const std::string& file,
                                            std::vector<AssetProblem>& problems);
/// Moves the parsed objects into `scene` and starts their lifecycle.
void installScene(ParsedScene& parsed, Scene& scene);

/// Parses a scene file without starting anything: for --check-assets.
bool checkSceneFile(Engine& engine, const std::string& file, std::vector<AssetProblem>& problems);

/// Reads <assetsDir>/scenes/index.json into scene file paths; false with the problems when the list
/// is missing, empty, or names a scene outside the scenes folder.
bool readSceneList(const std::string& assetsDir, std::vector<std::string>& files,
                   std::vector<AssetProblem>& problems);

/// Loads every scene in the list and every prefab in the folder; true when there is no problem.
bool checkAllAssets(Engine& engine, std::vector<AssetProblem>& problems);

} // namespace sb
