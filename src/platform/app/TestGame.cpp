/*
 * Drives a real engine from test code. Construction picks a settings path and builds the engine
 * from the options; input calls then only queue events, and running frames lets the engine act on
 * them. Helpers such as tap and click queue and run frames themselves, while the raw pointer,
 * touch, wheel, key and script calls leave that to the caller. World positions are turned into
 * screen positions first, so they need a loaded scene with a main camera.
 */
#include "platform/app/TestGame.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/app/App.h"
#include "platform/app/StateDump.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

namespace sb {

namespace {
/// A folder of its own for each harness, so whatever the game keeps beside its settings (saves,
/// the lock) goes with it, and nothing an earlier process of the same id left is seen.
std::string freshSettingsPath() {
    // The process id separates test programs running at once; the counter separates harnesses
    // within one process, and being atomic it also holds across threads.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("stickbox-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Only the removal reports through ec, which is ignored. Creating the folder throws on
    // failure, so a harness does not go on without a place for its settings.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return (dir / "settings.db").string();
}
} // namespace

TestGame::TestGame(TestGameOptions options) : options_(std::move(options)) {
    settingsPath_ = options_.settingsPath;
    if (settingsPath_.empty()) {
        settingsPath_ = freshSettingsPath();
        // Set only for a path generated here, because the destructor deletes the whole parent
        // folder. A path from the caller leaves it false.
        ownSettings_ = !options_.keepSettings;
    }
    EngineOptions o;
    o.assetsDir = options_.assetsDir;
    o.seed = options_.seed;
    o.settingsPath = settingsPath_;
    o.configOverrides = options_.configOverrides;
    o.platform = options_.platform;
    o.storedFiles = options_.storedFiles;
    o.settingsVfs = options_.settingsVfs;
    o.clipDir = options_.clipDir;
    o.openLink = options_.openLink;
    engine_ = makeEngine(o, true, options_.registerGame);
}

TestGame::~TestGame() {
    // The engine must go before the folder is removed, since its settings live there. Left to the
    // member's own destruction, it would outlast the removal.
    engine_.reset();
    if (ownSettings_) {
        // The database and everything the game kept beside it.
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(settingsPath_).parent_path(), ec);
    }
}

bool TestGame::loadScene(int index) {
    return engine_->loadScene(index);
}
bool TestGame::loadSceneFile(const std::string& file) {
    return engine_->loadSceneFile(file);
}

void TestGame::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_->runFrame(1.0f / 60.0f);
}

void TestGame::seconds(float s) {
    // Rounds rather than truncates: 0.5 s gives 30 frames, 0.01 s is 0.6 and gives 1, 0.008 s is
    // 0.48 and gives none.
    frames(int(std::lround(double(s) * 60.0)));
}

Scene& TestGame::scene() const {
    Scene* s = engine_->scene();
    if (!s) throw std::logic_error("TestGame: no scene is loaded");
    return *s;
}

Settings& TestGame::settings() {
    return engine_->settings();
}

InputSystem& TestGame::inputSystem() {
    return *engine_->subsystem<InputSystem>();
}

void TestGame::queue(InputEventKind kind, Vec2 screen, long long id) {
    InputEvent e;
    e.kind = kind;
    e.position = screen;
    e.touchId = id;
    inputSystem().queue(e);
}

Vec2 TestGame::worldToScreen(Vec2 world) const {
    Camera* cam = scene().mainCamera();
    if (!cam) throw std::logic_error("TestGame: the scene has no main camera");
    return cam->worldToScreen(world);
}

void TestGame::pointerDown(Vec2 p) {
    queue(InputEventKind::PointerDown, p);
}
void TestGame::pointerMove(Vec2 p) {
    queue(InputEventKind::PointerMove, p);
}
void TestGame::pointerUp(Vec2 p) {
    queue(InputEventKind::PointerUp, p);
}
void TestGame::pointerDownWorld(Vec2 w) {
    pointerDown(worldToScreen(w));
}
void TestGame::pointerMoveWorld(Vec2 w) {
    pointerMove(worldToScreen(w));
}
void TestGame::pointerUpWorld(Vec2 w) {
    pointerUp(worldToScreen(w));
}

// The default hold of 2 runs three frames in all: two after the press and one after the release.
// With a hold of 0 both events are queued before the same single frame.
void TestGame::tap(Vec2 screen, int holdFrames) {
    pointerDown(screen);
    frames(holdFrames);
    pointerUp(screen);
    frames(1);
}

void TestGame::tapWorld(Vec2 world, int holdFrames) {
    // The point is converted once, before the press, so the release lands on the same screen
    // position even if the camera moves during the hold.
    tap(worldToScreen(world), holdFrames);
}

bool TestGame::click(const std::string& path) {
    std::string error;
    // On failure no frame is run, so the game stands where it was. Without a loaded scene, scene()
    // throws instead of this returning false.
    if (!inputSystem().queueClick(scene(), path, error)) {
        engine_->log().error("TestGame::click: ", error);
        return false;
    }
    frames(2);
    return true;
}

void TestGame::touchBegin(long long id, Vec2 p) {
    queue(InputEventKind::TouchBegin, p, id);
}
void TestGame::touchMove(long long id, Vec2 p) {
    queue(InputEventKind::TouchMove, p, id);
}
void TestGame::touchEnd(long long id, Vec2 p) {
    queue(InputEventKind::TouchEnd, p, id);
}
void TestGame::wheel(float notches, Vec2 p) {
    InputEvent e;
    e.kind = InputEventKind::Wheel;
    e.position = p;
    e.wheel = notches;
    inputSystem().queue(e);
}

bool TestGame::key(const std::string& name) {
    auto code = keyChordFromName(name);
    // An unknown name queues nothing.
    if (!code) return false;
    InputEvent e;
    e.kind = InputEventKind::Key;
    e.keycode = code->keycode;
    e.ctrl = code->ctrl;
    inputSystem().queue(e);
    return true;
}

bool TestGame::playScript(const std::string& file) {
    std::vector<std::string> errors;
    InputScript s = InputScript::load(file, errors);
    for (auto& e : errors)
        engine_->log().error(e);
    // One bad line refuses the whole script, after every error has been logged; no part of it is
    // played.
    if (!errors.empty()) return false;
    inputSystem().playScript(std::move(s));
    return true;
}

bool TestGame::playScriptText(const std::string& text) {
    std::vector<std::string> errors;
    InputScript s = InputScript::parse(text, "script", errors);
    for (auto& e : errors)
        engine_->log().error(e);
    if (!errors.empty()) return false;
    inputSystem().playScript(std::move(s));
    return true;
}

GameObject* TestGame::find(const std::string& path) const {
    // With no scene loaded this throws, so nullptr means that nothing matched in the current
    // scene.
    return scene().findByPath(path);
}

nlohmann::json TestGame::dump() {
    // Runs no frame first, so input queued since the last one has not yet had its effect on the
    // state.
    return stateDump(*engine_);
}

} // namespace sb
