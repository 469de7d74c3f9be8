// The weapons' costs in the play scene: a frame with twenty guns firing at the figure (ten held at
// the pointer, ten dropped about the floor and set firing by code) while thirty flames burn around
// it, and the physics step of that frame alone. Targets: the frame under 16.7 ms, physics under
// 4 ms. Reported, not asserted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "manipulation/StickPress.h"
#include "platform/app/TestGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "weapons/Weapon.h"

namespace {

const char* const kGuns[] = {"Pistol", "Revolver", "Smg", "Shotgun", "Rifle", "Sniper"};

sb::TestGameOptions options() {
    sb::TestGameOptions o;
    o.seed = 1;
    o.registerGame = &registerGameComponents;
    return o;
}

sb::GameObject* spawn(sb::TestGame& game, const std::string& prefab, sb::Vec2 at) {
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* t = game.engine().prefabs().get(prefab, problems);
    if (!t) return nullptr;
    sb::GameObject* o = game.scene().instantiate(*t, {at.x, at.y, 0});
    o->setActive(true);
    return o;
}

/// The play scene with the guns firing and flames that are relit as they go out.
struct Battle {
    sb::TestGame game{options()};
    std::vector<sb::ObjectRef> flames;
    int frame = 0;

    Battle() {
        game.loadScene(1);
        game.frames(1);
        game.click("Inventory/Toggle");
        game.seconds(0.5f);
        for (int i = 0; i < 20; ++i) {
            const float x = i % 2 ? 3.5f + float(i % 5) * 0.6f : -3.5f - float(i % 5) * 0.6f;
            sb::GameObject* gun = spawn(game, kGuns[i % 6], {x, -1.0f + float(i / 5) * 0.8f});
            if (!gun) continue;
            // Held guns all follow the pointer; the others fire where they lie.
            gun->getComponent<stickbox::StickPress>()->press = true;
            gun->getComponent<stickbox::Weapon>()->CallShot();
            if (i >= 10) gun->getComponent<stickbox::StickPress>()->rig = nullptr;
        }
        game.pointerDownWorld({3.5f, -0.5f});
        relight();
    }
    /// Keeps thirty flames burning around the figure.
    void relight() {
        std::erase_if(flames, [](const sb::ObjectRef& f) { return !f; });
        while (flames.size() < 30) {
            const float i = float(flames.size() + frame);
            flames.push_back(spawn(game, "Flame",
                                   {-2.0f + std::fmod(i * 0.37f, 4.0f), -3.0f + std::fmod(i * 0.53f, 3.0f)}));
        }
    }
    void step() {
        game.frames(1);
        if (++frame % 30 == 0) relight();
    }
};

void BM_GunsAndFlamesFrame(benchmark::State& state) {
    Battle b;
    b.game.seconds(1);
    for (auto _ : state)
        b.step();
}
BENCHMARK(BM_GunsAndFlamesFrame)->Unit(benchmark::kMillisecond);

void BM_GunsAndFlamesPhysicsStep(benchmark::State& state) {
    Battle b;
    b.game.seconds(1);
    sb::PhysicsWorld* world = sb::PhysicsWorld::of(b.game.scene());
    for (auto _ : state) {
        world->step();
        state.PauseTiming();
        b.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GunsAndFlamesPhysicsStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
