#pragma once
// Shared set-up of the game tests: the real play scene (or menu), headless, seeded, with a settings
// file of its own, and short ways to reach the figure and the controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/CreateInstance.h"
#include "core/Display.h"
#include "figure/Stick.h"
#include "game/GameComponents.h"
#include "platform/app/TestGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/SpriteRenderer.h"
#include "sandbox/SandboxFile.h"

namespace stickbox::test {

/// A settings file path unique to the test, removed (with its journal files) when done.
class TempSettingsFile {
  public:
    TempSettingsFile() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id and a count keep two suites running at once (two build folders), and two
        // files in one test, from sharing a file.
        static int count = 0;
        name += "_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
        path_ = (std::filesystem::temp_directory_path() / ("stickbox-game-" + name + ".db")).string();
        remove();
    }
    ~TempSettingsFile() { remove(); }
    const std::string& path() const { return path_; }

  private:
    void remove() {
        std::error_code ec;
        for (const char* ext : {"", "-wal", "-shm", ".lock"})
            std::filesystem::remove(path_ + ext, ec);
        // The saved sandboxes beside the database (a play scene writes one when it ends).
        for (const std::string& f : stickbox::sandboxFiles(path_))
            std::filesystem::remove(f, ec);
    }
    std::string path_;
};

inline sb::TestGameOptions gameOptions(uint64_t seed = 7, std::string settingsPath = "",
                                       std::vector<std::string> overrides = {}) {
    sb::TestGameOptions o;
    o.seed = seed;
    o.settingsPath = std::move(settingsPath);
    o.registerGame = &registerGameComponents;
    o.configOverrides = std::move(overrides);
    return o;
}

/// The play scene after its first frame (beginning of play done, the figure cloned).
class PlayScene {
  public:
    explicit PlayScene(sb::TestGameOptions options = gameOptions()) : game(options) {}

    /// Loads the play scene and runs its first frame.
    bool start() {
        if (!game.loadScene(1)) return false;
        game.frames(1);
        return display() != nullptr;
    }

    Display* display() { return Display::of(game.scene()); }
    sb::GameObject* figure() {
        sb::GameObject* body = display()->stickBody.get();
        return body ? body->parent() : nullptr;
    }
    Stick* stick() { return figure()->getComponent<Stick>(); }
    sb::GameObject* part(int i) { return figure()->child(i); }
    sb::AudioSource* voice(int i) { return figure()->getComponents<sb::AudioSource>()[size_t(i)]; }
    sb::Camera* camera() { return game.scene().mainCamera(); }

    /// A quick tap (down, one frame held, up) on a body part where it is now.
    void tapPart(int i, int holdFrames = 2) { game.tapWorld(part(i)->position().xy(), holdFrames); }

    /// The figure's health after a direct hit, waiting out the cool-down afterwards.
    void hitAndWait(int minus) {
        stick()->minusHealth(minus, false);
        game.seconds(0.25f);
    }

    /// Every object of the scene with this exact name.
    std::vector<sb::GameObject*> named(const std::string& name) {
        std::vector<sb::GameObject*> out;
        for (sb::GameObject* o : game.scene().allObjects())
            if (o->name() == name) out.push_back(o);
        return out;
    }

    sb::TestGame game;
};

inline const sb::Sprite* spriteOf(sb::GameObject* o) {
    auto* r = o ? o->getComponent<sb::SpriteRenderer>() : nullptr;
    return r ? r->sprite.get() : nullptr;
}

/// The inventory slot that spawns `prefab`, made free so a tap spawns at once.
inline CreateInstance* slotOf(PlayScene& p, const std::string& prefab) {
    for (sb::GameObject* o : p.game.scene().allObjects())
        if (auto* ci = o->getComponent<CreateInstance>();
            ci && ci->realItem && ci->realItem->name() == prefab) {
            ci->freeItem = 1;
            return ci;
        }
    ADD_FAILURE() << "no inventory slot spawns " << prefab;
    return nullptr;
}

} // namespace stickbox::test
