// Spawning from the inventory: 500 taps on one slot, then the frame time while the 500 items fall
// and tumble apart and once they rest. The play scene headless at 1280x720, every frame drawn by the
// software renderer, frames of 1/60 s. Reported, not asserted; the goal is every frame under
// 16.7 ms in a release build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "DrawnPlayScene.h"
#include "core/CreateInstance.h"
#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIButton.h"

namespace {

constexpr int kTaps = 500;

// The play scene, drawing every frame, with page 1's first frame made a free slot for a 0.6 m
// crate of 8 kg.
struct SpawnScene {
    SpawnScene() {
        sb::Scene& scene = *engine->scene();
        sb::GameObject* crate = scene.createObject("crate");
        crate->setLocalScale({0.6f, 0.6f, 1});
        crate->addComponent<sb::Rigidbody2D>()->setMass(8);
        crate->addComponent(*engine->registry().find("BoxCollider2D"));
        auto* sr =
            static_cast<sb::SpriteRenderer*>(crate->addComponent(*engine->registry().find("SpriteRenderer")));
        sr->setSprite(engine->assets().sprite("items/safe_icon"));
        crate->setActive(false);
        sb::GameObject* slot = scene.findByPath("Page1/slotPistol");
        button = slot->getComponent<sb::UIButton>();
        button->interactable = true;
        auto* ci = slot->getComponent<stickbox::CreateInstance>();
        ci->realItem = crate;
        ci->freeItem = 1;
    }
    /// One tap (the click a press and release end in), each on its own frame.
    void taps(int n) {
        for (int i = 0; i < n; ++i) {
            button->click();
            engine->runFrame(kFrame);
        }
    }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60); ++i)
            engine->runFrame(kFrame);
    }
    // Runs one frame; its wall time in milliseconds.
    double frame() {
        auto t0 = std::chrono::steady_clock::now();
        engine->runFrame(kFrame);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    static constexpr float kFrame = 1.0f / 60.0f;
    DrawnPlayScene play{"spawn"};
    std::unique_ptr<sb::Engine>& engine = play.engine;
    sb::UIButton* button = nullptr;
};

void report(benchmark::State& state, double total, double worst, int frames) {
    state.counters["frames"] = frames;
    state.counters["mean_frame_ms"] = total / std::max(frames, 1);
    state.counters["worst_frame_ms"] = worst;
}

// The taps themselves: one a frame, each spawning a crate at the origin into the growing heap.
void BM_500TapsOnASlot(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SpawnScene s;
        state.ResumeTiming();
        s.taps(kTaps);
        state.PauseTiming();
        state.counters["spawned"] = double(stickbox::Display::of(*s.engine->scene())->globalList.size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_500TapsOnASlot)->Unit(benchmark::kMillisecond)->Iterations(1);

// Frames after the taps: the first 3 s while the heap falls apart, then 3 s once it has settled.
void BM_FramesWith500Items(benchmark::State& state) {
    const bool resting = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        SpawnScene s;
        s.taps(kTaps);
        if (resting) s.seconds(15);
        state.ResumeTiming();
        double total = 0, worst = 0;
        const int frames = 180;
        for (int f = 0; f < frames; ++f) {
            double ms = s.frame();
            total += ms;
            worst = std::max(worst, ms);
        }
        report(state, total, worst, frames);
    }
}
BENCHMARK(BM_FramesWith500Items)
    ->ArgName("resting")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
