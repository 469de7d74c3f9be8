// The impact items' costs in the play scene: a frame while a pile of them falls on the figure,
// a frame once they rest, and a frame with many fans turning (each turn moves the blades'
// collider on the fan's body). Reported, not asserted.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "platform/app/TestGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"

namespace {

const char* const kItems[] = {"Anvil",      "BowlingBall", "Barbell",    "Safe", "CinderBlock",
                              "Watermelon", "BrickWall",   "SteelPlate", "Fan",  "Spinner"};

sb::TestGameOptions options() {
    sb::TestGameOptions o;
    o.seed = 1;
    o.registerGame = &registerGameComponents;
    return o;
}

/// Spawns `n` items, cycling through the prefabs, in rows above the figure.
void spawnPile(sb::TestGame& game, int n, const std::vector<std::string>& names) {
    std::vector<sb::AssetProblem> problems;
    for (int i = 0; i < n; ++i) {
        const std::string& name = names[size_t(i) % names.size()];
        sb::GameObject* t = game.engine().prefabs().get(name, problems);
        if (!t) continue;
        float x = -12.0f + float(i % 16) * 1.6f;
        float y = 2.0f + float(i / 16) * 1.8f;
        game.scene().instantiate(*t, {x, y, 0});
    }
}

std::vector<std::string> allItems() {
    return {std::begin(kItems), std::end(kItems)};
}

// The 120 frames (2 s) in which the pile falls and lands on the floor, the figure and itself.
void BM_ImpactPileFalling(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        sb::TestGame game(options());
        game.loadScene(1);
        game.frames(1);
        spawnPile(game, int(state.range(0)), allItems());
        state.ResumeTiming();
        game.frames(120);
    }
}
BENCHMARK(BM_ImpactPileFalling)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame once the pile rests (10 s after it was spawned).
void BM_ImpactPileResting(benchmark::State& state) {
    sb::TestGame game(options());
    game.loadScene(1);
    game.frames(1);
    spawnPile(game, int(state.range(0)), allItems());
    game.seconds(10);
    for (auto _ : state)
        game.frames(1);
}
BENCHMARK(BM_ImpactPileResting)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// One frame with fans alone, at rest, their blades turning.
void BM_FansTurning(benchmark::State& state) {
    sb::TestGame game(options());
    game.loadScene(1);
    game.frames(1);
    spawnPile(game, int(state.range(0)), {"Fan"});
    game.seconds(10);
    for (auto _ : state)
        game.frames(1);
}
BENCHMARK(BM_FansTurning)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
