// The play scene's costs: start-up to the first frame, one frame with the figure alone, and the
// peak memory of a headless session. Reported, not asserted.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/Display.h"
#include "game/GameComponents.h"
#include "platform/app/TestGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"

namespace {

sb::TestGameOptions options() {
    sb::TestGameOptions o;
    o.seed = 1;
    o.registerGame = &registerGameComponents;
    return o;
}

// In-process: engine made, play scene loaded, its first frame run.
void BM_StartToFirstPlayFrame(benchmark::State& state) {
    for (auto _ : state) {
        sb::TestGame game(options());
        game.loadScene(1);
        game.frames(1);
        benchmark::DoNotOptimize(game.scene().objectCount());
    }
}
BENCHMARK(BM_StartToFirstPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole program: process start to exit after the play scene's first frame (headless).
void BM_ProcessStartToFirstPlayFrame(benchmark::State& state) {
    std::string exe = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "stickbox").string();
    if (!std::filesystem::exists(exe)) {
        state.SkipWithError(("no game binary at " + exe).c_str());
        return;
    }
    std::string settings = (std::filesystem::temp_directory_path() / "stickbox-bench-start.db").string();
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("STICKBOX_SETTINGS", settings.c_str(), 1);
            execl(exe.c_str(), exe.c_str(), "--headless", "--scene", "1", "--frames", "1", (char*)nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the game exited with an error");
    }
    std::error_code ec;
    for (const char* ext : {"", "-wal", "-shm", ".lock"})
        std::filesystem::remove(settings + ext, ec);
}
BENCHMARK(BM_ProcessStartToFirstPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// One frame of the play scene with the figure alone, at rest. beyond_box2d_us is the part of it
// that is not Box2D's own step (as Box2D times it): the game's code and the engine around it.
void BM_PlayFrameFigureAlone(benchmark::State& state) {
    sb::TestGame game(options());
    game.loadScene(1);
    game.seconds(3);
    b2World& world = sb::PhysicsWorld::of(game.scene())->world();
    using Clock = std::chrono::steady_clock;
    double frameUs = 0, stepUs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        game.frames(1);
        frameUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        stepUs += double(world.GetProfile().step) * 1000.0;
    }
    state.counters["beyond_box2d_us"] = (frameUs - stepUs) / double(state.iterations());
}
BENCHMARK(BM_PlayFrameFigureAlone)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the software renderer at 1280x720 (a headless frame is otherwise drawn
// only when something reads its pixels).
void BM_PlayFrameFigureAloneDrawn(benchmark::State& state) {
    sb::TestGame game(options());
    game.loadScene(1);
    game.seconds(3);
    auto* render = game.engine().subsystem<sb::RenderSystem>();
    benchmark::DoNotOptimize(render->pixel(640, 360)); // the first picture rasterises every sprite
    for (auto _ : state) {
        game.frames(1);
        benchmark::DoNotOptimize(render->pixel(640, 360));
    }
}
BENCHMARK(BM_PlayFrameFigureAloneDrawn)->Unit(benchmark::kMillisecond);

// Peak resident memory of a headless play session: a minute of play with taps, deaths and Next,
// drawn once a second so that every texture a window would hold is made. The session runs in a
// child process so that the other benchmarks do not count.
void playSession() {
    sb::TestGame game(options());
    game.loadScene(1);
    auto* render = game.engine().subsystem<sb::RenderSystem>();
    for (int second = 0; second < 60; ++second) {
        benchmark::DoNotOptimize(render->pixel(640, 360));
        stickbox::Display* d = stickbox::Display::of(game.scene());
        if (d->giftUI->activeSelf()) {
            game.seconds(0.5f);
            game.click("GiftPanel/Next");
            game.seconds(0.5f); // the panel closes and the fresh figure comes
        } else if (sb::GameObject* body = d->stickBody.get()) {
            for (int i = 0; i < 4; ++i) {
                game.tapWorld(body->position().xy());
                game.seconds(0.2f);
            }
        }
        game.frames(7);
    }
}

void BM_PeakMemoryOfAPlaySession(benchmark::State& state) {
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            playSession();
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the session failed");
        state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_PeakMemoryOfAPlaySession)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
