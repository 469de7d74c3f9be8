#pragma once
// A headless game for tests: the real engine with every engine area, fixed 1/60 s frames, a seeded
// random source, a throw-away settings database, and pointer, touch, click and key input by name or
// position, applied through the same input layer as --input scripts.
//
//   sb::TestGame game(sb::TestGameOptions{7, "", &registerGameComponents});
//   game.loadScene(1);
//   game.tapWorld({0, -1.5f});      // press on the figure for 2 frames, release, run a frame
//   game.click("Canvas/Next");      // a UI click: down on the button's centre, up a frame later
//   EXPECT_EQ(game.settings().getInt("cash", 0), 42);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/input/InputScript.h"

namespace sb {

class GameObject;
class InputSystem;
class Registry;
class Scene;
class Settings;
class FileLayer;

struct TestGameOptions {
    uint64_t seed = 1;
    /// The settings database. Empty: a fresh file in the temp folder, unique to this harness and
    /// removed with it (unless `keepSettings`). A path given here is never removed.
    std::string settingsPath;
    /// Registers the game's components with the engine's registry (game tests pass
    /// &registerGameComponents).
    void (*registerGame)(Registry&) = nullptr;
    /// Empty: found beside the test program, as the game finds its own.
    std::string assetsDir;
    /// "key=value" config overrides, as --set gives them.
    std::vector<std::string> configOverrides;
    bool keepSettings = false;
    /// The running-platform answer ("ios", "android", ...); empty: this machine's.
    std::string platform;
    /// As --clip-dir and --open-link.
    std::string clipDir, openLink;
    /// The layer the game's stored files go through, and the SQLite VFS of the settings (by name):
    /// a test's failing stores. None / empty: the system's.
    std::shared_ptr<FileLayer> storedFiles;
    std::string settingsVfs;
};

class TestGame {
  public:
    /// Throws std::runtime_error when the engine cannot be made (a malformed config).
    explicit TestGame(TestGameOptions options = {});
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    /// Loads a scene of the list, or a scene file outside it; false (problems logged) on failure.
    bool loadScene(int index);
    bool loadSceneFile(const std::string& file);

    /// Runs frames of 1/60 s.
    void frames(int n = 1);
    /// Runs the frames of `s` seconds, rounded to the nearest frame.
    void seconds(float s);

    // Pointer and touch events are queued and applied in the input phase of the next frame; run
    // frames to see them. Positions are screen pixels (origin top left) unless the name says World,
    // where they go through the main camera at the time of the call.
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    void pointerDownWorld(Vec2 world);
    void pointerMoveWorld(Vec2 world);
    void pointerUpWorld(Vec2 world);
    /// Press on the next frame, hold for `holdFrames` frames, release, and run the releasing frame.
    void tap(Vec2 screen, int holdFrames = 2);
    void tapWorld(Vec2 world, int holdFrames = 2);
    /// A UI click on the first active object matching `path` (as `click @PATH` in a script): down on
    /// its button's centre, up a frame later; runs both frames. False, logged, when there is no such
    /// UI object.
    bool click(const std::string& path);
    void touchBegin(long long id, Vec2 screen);
    void touchMove(long long id, Vec2 screen);
    void touchEnd(long long id, Vec2 screen);
    /// The mouse wheel turned `notches` (positive away from the player) with the mouse at `screen`.
    void wheel(float notches, Vec2 screen);
    /// A key press by SDL name ("F11", "Ctrl+Z"), queued for the next frame; false for an unknown name.
    bool key(const std::string& name);
    /// Plays an input script (file or text) from the next frame on; false, with the errors logged,
    /// when a line cannot be read.
    bool playScript(const std::string& file);
    bool playScriptText(const std::string& text);

    /// The first active object matching a path (Scene::findByPath), or nullptr.
    GameObject* find(const std::string& path) const;
    /// An object's world position on screen through the main camera.
    Vec2 worldToScreen(Vec2 world) const;

    Engine& engine() { return *engine_; }
    /// The current scene; throws std::logic_error when none is loaded.
    Scene& scene() const;
    Settings& settings();
    Input& input() { return engine_->input(); }
    InputSystem& inputSystem();
    /// The state dump (--dump-state) of this moment (include <nlohmann/json.hpp> to read it).
    nlohmann::json dump();
    const std::string& settingsPath() const { return settingsPath_; }

  private:
    void queue(InputEventKind kind, Vec2 screen, long long id = 0);
    TestGameOptions options_;
    std::string settingsPath_;
    bool ownSettings_ = false;
    std::unique_ptr<Engine> engine_;
};

} // namespace sb
