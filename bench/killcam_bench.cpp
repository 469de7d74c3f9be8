// The kill cam's recording: the cost of one frame's recording (finding new bodies and writing every
// recorded pose) with the figure and N bowling balls in the play scene, headless, and the memory of
// the buffer. Reported, not asserted.
//
//   BM_KillCamRecord/N  the scene's own buffer (2,048 objects x 180 frames); counters: bytes of
//                       that buffer, bytes of one sized for just these objects, objects recorded,
//                       heap allocations per recorded frame (0 is the promise)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "game/GameComponents.h"
#include "platform/app/TestGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "sandbox/KillCam.h"

// Heap allocations made while `g_counting` is set.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static size_t g_allocs = 0;
static bool g_counting = false;
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void BM_KillCamRecord(benchmark::State& state) {
    const int items = int(state.range(0));
    sb::TestGameOptions options;
    options.seed = 1;
    options.registerGame = &registerGameComponents;
    options.assetsDir = STICKBOX_ASSETS_DIR;
    sb::TestGame game(options);
    if (!game.loadScene(1)) {
        state.SkipWithError("the play scene did not load");
        return;
    }
    game.frames(1);
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* ball = game.engine().prefabs().get("BowlingBall", problems);
    // Rows across the world above the figure; they may fall and roll, which costs recording nothing.
    for (int i = 0; i < items; ++i) {
        sb::GameObject* o =
            game.scene().instantiate(*ball, {-8.0f + float(i % 40) * 0.4f, 1.0f + float(i / 40) * 0.5f, 0});
        o->setActive(true);
    }
    game.frames(2);
    auto* cam = game.find("Canvas")->getComponent<stickbox::KillCam>();

    g_allocs = 0;
    for (auto _ : state) {
        g_counting = true;
        cam->record();
        g_counting = false;
    }
    state.counters["bytes_buffer"] = double(cam->bytes);
    state.counters["bytes_sized"] = double(stickbox::KillCam::bytesFor(cam->objectsRecorded, 180));
    state.counters["recorded"] = double(cam->objectsRecorded);
    state.counters["allocs_per_frame"] = double(g_allocs) / double(state.iterations());
}
BENCHMARK(BM_KillCamRecord)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
