#pragma once
// The play scene as a player's frame runs it — input, physics, animation, the software renderer
// drawing every frame at 1280x720, audio — headless, with its settings in a scratch folder of its
// own that goes with it. A bench may bracket the physics step with subsystems of its own (a clock).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/input/InputSystem.h"
#include "platform/input/UiInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/AnimationSystem.h"
#include "platform/render/RenderSystem.h"

struct DrawnPlayScene {
    /// `name` names the scratch folder; the scene is loaded and its first frame run.
    explicit DrawnPlayScene(const std::string& name, std::unique_ptr<sb::Subsystem> beforePhysics = nullptr,
                            std::unique_ptr<sb::Subsystem> afterPhysics = nullptr)
        : dir(std::filesystem::temp_directory_path() /
              ("stickbox-" + name + "-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        sb::EngineOptions o;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        o.settingsPath = (dir / "settings.db").string();
        o.seed = 1;
        o.headless = true;
        engine = std::make_unique<sb::Engine>(o);
        sb::registerEngineComponents(engine->registry());
        registerGameComponents(engine->registry());
        engine->addSubsystem(std::make_unique<sb::InputSystem>(*engine, true));
        engine->addSubsystem(std::make_unique<sb::UiInput>(*engine));
        if (beforePhysics) engine->addSubsystem(std::move(beforePhysics));
        engine->addSubsystem(std::make_unique<sb::PhysicsSystem>());
        if (afterPhysics) engine->addSubsystem(std::move(afterPhysics));
        engine->addSubsystem(std::make_unique<sb::AnimationSystem>());
        sb::RenderOptions ro;
        ro.headless = true;
        ro.drawEveryFrame = true;
        engine->addSubsystem(std::make_unique<sb::RenderSystem>(*engine, ro));
        engine->addSubsystem(std::make_unique<sb::AudioSystem>(*engine));
        if (!engine->loadScene(1)) std::abort();
        engine->runFrame(1.0f / 60.0f);
    }
    ~DrawnPlayScene() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    DrawnPlayScene(const DrawnPlayScene&) = delete;
    DrawnPlayScene& operator=(const DrawnPlayScene&) = delete;

    std::filesystem::path dir;
    std::unique_ptr<sb::Engine> engine;
};
