// Drawing costs: one frame from the software renderer at 1280x720 with 1,000 sprites and 50 UI
// elements, one frame of the real play scene (the big background and the turning sunburst), the
// whole drawn frame of the play scene with a pile of N items (median, 95th percentile and heap
// allocations per frame), and how many textures a steady frame creates.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/input/UiInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/AnimationSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

// Heap allocations, counted always (an atomic add is noise next to a frame).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> g_allocs{0};
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
using namespace sb;

// The render tests' fixture assets: a few flat SVG sprites and a UI panel.
std::string fixtureAssets() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/render/assets")
        .string();
}

// A scene of `sprites` sprite objects spread over the view (a quarter of them turned and some
// mirrored when `turned`), and a canvas with 30 images and 20 texts.
std::string sceneText(int sprites, bool turned) {
    Random rnd(11);
    const char* names[] = {"red", "green", "blue", "arrow"};
    std::ostringstream s;
    s << R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 5}]})";
    for (int i = 0; i < sprites; ++i) {
        float x = rnd.range(-8.5f, 8.5f), y = rnd.range(-4.8f, 4.8f);
        float rot = turned && i % 4 == 0 ? rnd.range(0.0f, 360.0f) : 0.0f;
        float sx = turned && i % 7 == 0 ? -0.6f : 0.6f;
        s << R"(, {"name": "s)" << i << R"(", "position": [)" << x << ", " << y << R"(], "rotation": )" << rot
          << R"(, "scale": [)" << sx << R"(, 0.6, 1], "components": [{"type": "SpriteRenderer", "sprite": ")"
          << names[i % 4] << R"(", "sortingOrder": )" << (i % 3) << "}]}";
    }
    s << R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    for (int i = 0; i < 50; ++i) {
        float x = float(i % 10) * 120 - 540, y = float(i / 10) * 100 - 200;
        s << (i ? ", " : "") << R"({"name": "u)" << i << R"(", "components": [{"type": "RectTransform",
            "sizeDelta": [110, 60], "anchoredPosition": [)"
          << x << ", " << y << "]}, ";
        if (i % 5 < 3)
            s << R"({"type": "UIImage", "sprite": "ui/panel", "color": [0.9, 0.8, 0.2, 0.9]}]})";
        else
            s << R"({"type": "UIText", "text": "Item )" << i << R"(", "fontSize": 24, "color": [1, 1, 1]}]})";
    }
    s << "]}]}";
    return s.str();
}

struct Bench {
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    std::string settings;
    Bench(int sprites, bool turned) {
        auto dir =
            std::filesystem::temp_directory_path() / ("stickbox-render-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        settings = (dir / "settings.db").string();
        std::string file = (dir / "scene.json").string();
        FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(sceneText(sprites, turned).c_str(), f);
        std::fclose(f);
        EngineOptions o;
        o.assetsDir = fixtureAssets();
        o.settingsPath = settings;
        engine = std::make_unique<Engine>(o);
        registerCoreComponents(engine->registry());
        registerRenderComponents(engine->registry());
        RenderOptions ro;
        ro.drawEveryFrame = true;
        auto r = std::make_unique<RenderSystem>(*engine, ro);
        render = r.get();
        engine->addSubsystem(std::move(r));
        if (!engine->loadSceneFile(file)) std::abort();
        for (int i = 0; i < 3; ++i)
            engine->runFrame(1.0f / 60.0f); // first use rasterises
    }
    ~Bench() {
        engine.reset();
        std::filesystem::remove_all(std::filesystem::path(settings).parent_path());
    }
};

void frame(benchmark::State& state, bool turned) {
    Bench b(int(state.range(0)), turned);
    uint64_t textures = b.render->texturesCreated();
    for (auto _ : state)
        b.engine->runFrame(1.0f / 60.0f);
    state.counters["texturesPerFrame"] =
        benchmark::Counter(double(b.render->texturesCreated() - textures) / double(state.iterations()));
    state.counters["spritesDrawn"] = b.render->spritesDrawn();
    state.counters["uiDrawn"] = b.render->uiElementsDrawn();
}

void BM_SoftwareFrameUpright(benchmark::State& state) {
    frame(state, false);
}
void BM_SoftwareFrameTurnedAndMirrored(benchmark::State& state) {
    frame(state, true);
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

/// Two of these bracket the physics system (or the draw phase): the second adds the time since the
/// first ran (and, given a counter, the heap allocations).
class PhaseClock : public Subsystem {
  public:
    PhaseClock(bool draw, bool start, std::shared_ptr<std::chrono::steady_clock::time_point> mark,
               double* total, long long* allocs = nullptr, double* cpuTotal = nullptr)
        : draw_(draw), start_(start), mark_(std::move(mark)), total_(total), allocs_(allocs), cpu_(cpuTotal) {
    }
    void physics(Scene&, float) override {
        if (!draw_) tick();
    }
    void draw(Scene&) override {
        if (draw_) tick();
    }

  private:
    void tick() {
        const auto now = std::chrono::steady_clock::now();
        const long long allocs = g_allocs.load(std::memory_order_relaxed);
        const double cpu = cpu_ ? threadCpuMs() : 0;
        if (start_) {
            *mark_ = now;
            if (allocs_) *allocs_ -= allocs;
            if (cpu_) *cpu_ -= cpu;
        } else {
            *total_ += std::chrono::duration<double, std::milli>(now - *mark_).count();
            if (allocs_) *allocs_ += allocs;
            if (cpu_) *cpu_ += cpu;
        }
    }
    bool draw_, start_;
    std::shared_ptr<std::chrono::steady_clock::time_point> mark_;
    double* total_;
    long long* allocs_;
    double* cpu_;
};

// The play scene from the game's own assets, built as the game builds it but drawing every frame as
// a window does: headless (first arg 0), or in a real window (1; skipped without a display; the
// label names the renderer SDL picked), at the frame size of the other two args. The figure stands
// alone; the sunburst behind it turns every frame. Counters: the drawing's own median and 95th
// percentile (the render system's draw phase, a window's present included), in wall time and in the
// thread's CPU time, its heap allocations, textures made and texture changes per frame.
void BM_PlaySceneFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-play-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    try {
        bool headless = state.range(0) == 0;
        EngineOptions o;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        o.settingsPath = (dir / "settings.db").string();
        o.seed = 1;
        o.headless = headless;
        Engine engine(o);
        registerEngineComponents(engine.registry());
        registerGameComponents(engine.registry());
        engine.addSubsystem(std::make_unique<InputSystem>(engine, true));
        engine.addSubsystem(std::make_unique<UiInput>(engine));
        engine.addSubsystem(std::make_unique<PhysicsSystem>());
        engine.addSubsystem(std::make_unique<AnimationSystem>());
        RenderOptions ro;
        ro.headless = headless;
        ro.drawEveryFrame = true;
        ro.width = int(state.range(1));
        ro.height = int(state.range(2));
        double drawTotal = 0, drawCpu = 0;
        long long drawAllocs = 0;
        auto mark = std::make_shared<std::chrono::steady_clock::time_point>();
        auto r = std::make_unique<RenderSystem>(engine, ro);
        RenderSystem* render = r.get();
        engine.addSubsystem(
            std::make_unique<PhaseClock>(true, true, mark, &drawTotal, &drawAllocs, &drawCpu));
        engine.addSubsystem(std::move(r));
        engine.addSubsystem(
            std::make_unique<PhaseClock>(true, false, mark, &drawTotal, &drawAllocs, &drawCpu));
        engine.addSubsystem(std::make_unique<AudioSystem>(engine));
        if (!engine.loadScene(1)) std::abort();
        for (int i = 0; i < 10; ++i)
            engine.runFrame(1.0f / 60.0f); // first use rasterises, the figure settles
        uint64_t textures = render->texturesCreated();
        std::vector<double> drawMs, drawCpuMs;
        const long long allocs0 = drawAllocs;
        for (auto _ : state) {
            double d0 = drawTotal, c0 = drawCpu;
            engine.runFrame(1.0f / 60.0f);
            drawMs.push_back(drawTotal - d0);
            drawCpuMs.push_back(drawCpu - c0);
        }
        auto pct = [](std::vector<double> v, double q) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
        };
        state.SetLabel(render->rendererName());
        state.counters["draw_med_ms"] = pct(drawMs, 0.5);
        state.counters["draw_p95_ms"] = pct(drawMs, 0.95);
        state.counters["draw_cpu_med_ms"] = pct(drawCpuMs, 0.5);
        state.counters["draw_cpu_p95_ms"] = pct(drawCpuMs, 0.95);
        state.counters["draw_allocs_per_frame"] =
            double(drawAllocs - allocs0) / double(std::max<size_t>(1, drawMs.size()));
        state.counters["texturesPerFrame"] =
            benchmark::Counter(double(render->texturesCreated() - textures) / double(state.iterations()));
        state.counters["spritesDrawn"] = render->spritesDrawn();
        state.counters["textureChanges"] = render->textureChanges();
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
    }
    std::filesystem::remove_all(dir);
}

// The play scene as the game builds it, in a frame of the given size (args: items, width, height,
// and 0 headless / 1 in a window, skipped without a display; the label names the renderer SDL
// picked: SDL_RENDER_DRIVER=software under Xvfb gives SDL's software renderer in a window), with N
// loose items (the four item pictures, boxes and balls with bodies) stacked in rows from the floor
// between the arena's walls (inner faces at x = +-8.5, the floor's top at y = -3.2), scaled so that
// the pile takes about two thirds of the arena, and left 20 s to settle. Then each frame runs the
// whole loop and is drawn (and shown, in a window): counters give the frame's median and 95th
// percentile in wall time and in the thread's CPU time (what the frame costs on a machine shared
// with others), the drawing's (the render system's draw phase, a window's present included) and
// the physics step's, heap allocations per frame (all, and the drawing's), and the texture changes
// and pixels drawn of the last frame. The figure stands in the pile. STICKBOX_BENCH_FRAMES sets how
// many frames are timed (default 180), for a profiler.
void BM_PlaySceneItemsDrawn(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool headless = state.range(3) == 0;
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-pile-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    try {
        EngineOptions o;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        o.settingsPath = (dir / "settings.db").string();
        o.seed = 1;
        o.headless = headless;
        Engine engine(o);
        registerEngineComponents(engine.registry());
        registerGameComponents(engine.registry());
        double physicsMs = 0, drawMs = 0;
        auto physicsMark = std::make_shared<std::chrono::steady_clock::time_point>();
        auto drawMark = std::make_shared<std::chrono::steady_clock::time_point>();
        long long drawAllocs = 0;
        engine.addSubsystem(std::make_unique<InputSystem>(engine, true));
        engine.addSubsystem(std::make_unique<UiInput>(engine));
        engine.addSubsystem(std::make_unique<PhaseClock>(false, true, physicsMark, &physicsMs));
        engine.addSubsystem(std::make_unique<PhysicsSystem>());
        engine.addSubsystem(std::make_unique<PhaseClock>(false, false, physicsMark, &physicsMs));
        engine.addSubsystem(std::make_unique<AnimationSystem>());
        RenderOptions ro;
        ro.headless = headless;
        ro.drawEveryFrame = true;
        ro.width = int(state.range(1));
        ro.height = int(state.range(2));
        auto r = std::make_unique<RenderSystem>(engine, ro);
        RenderSystem* render = r.get();
        engine.addSubsystem(std::make_unique<PhaseClock>(true, true, drawMark, &drawMs, &drawAllocs));
        engine.addSubsystem(std::move(r));
        engine.addSubsystem(std::make_unique<PhaseClock>(true, false, drawMark, &drawMs, &drawAllocs));
        engine.addSubsystem(std::make_unique<AudioSystem>(engine));
        if (!engine.loadScene(1)) std::abort();
        Scene& scene = *engine.scene();
        struct Kind {
            const char* sprite;
            float scale;
            bool ball;
            Vec2 size; // collider, local units
        };
        const Kind kinds[4] = {{"items/bowling_ball", 1.0f, true, {0.44f, 0.44f}},
                               {"items/charge", 0.9f, false, {0.44f, 0.52f}},
                               {"items/c4", 0.66f, false, {0.72f, 0.4f}},
                               {"items/grenade", 1.1f, false, {0.32f, 0.44f}}};
        // At full size (0.58 units a place) the arena holds about 600: smaller items for more.
        constexpr float kLeft = -8.5f, kRight = 8.5f, kFloor = -3.2f, kCeiling = 9.0f;
        const float spacing =
            std::min(0.58f, std::sqrt((kRight - kLeft) * (kCeiling - kFloor) * (2.0f / 3.0f) / float(n)));
        const float shrink = spacing / 0.58f;
        const int cols = int((kRight - kLeft - 0.1f) / spacing);
        for (int i = 0; i < n; ++i) {
            const Kind& k = kinds[i % 4];
            GameObject* obj = scene.createObject("item");
            float jitter = 0.04f * shrink * float((i * 7) % 5 - 2);
            obj->setLocalPosition({kLeft + spacing * (0.5f + float(i % cols)) + jitter,
                                   kFloor + spacing * (0.5f + float(i / cols)), 0});
            obj->setLocalScale({k.scale * shrink, k.scale * shrink, 1});
            obj->addComponent<SpriteRenderer>()->setSprite(engine.assets().sprite(k.sprite));
            obj->addComponent<Rigidbody2D>();
            if (k.ball)
                obj->addComponent<CircleCollider2D>()->radius = k.size.x / 2;
            else
                obj->addComponent<BoxCollider2D>()->size = k.size;
        }
        for (int i = 0; i < 20 * 60; ++i)
            engine.runFrame(1.0f / 60.0f);
        using Clock = std::chrono::steady_clock;
        std::vector<double> frameMs, frameCpuMs, drawnMs, stepMs;
        // Room for every frame first: the lists' own growth is not the frame's.
        for (auto* v : {&frameMs, &frameCpuMs, &drawnMs, &stepMs})
            v->reserve(size_t(state.max_iterations));
        long long allocs = 0;
        const long long drawAllocs0 = drawAllocs;
        for (auto _ : state) {
            long long a0 = g_allocs.load(std::memory_order_relaxed);
            double p0 = physicsMs, d0 = drawMs, c0 = threadCpuMs();
            auto t0 = Clock::now();
            engine.runFrame(1.0f / 60.0f);
            auto t1 = Clock::now();
            allocs += g_allocs.load(std::memory_order_relaxed) - a0;
            frameCpuMs.push_back(threadCpuMs() - c0);
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            drawnMs.push_back(drawMs - d0);
            stepMs.push_back(physicsMs - p0);
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        }
        auto pct = [](std::vector<double> v, double q) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
        };
        const double frames = double(std::max<size_t>(1, frameMs.size()));
        state.SetLabel(render->rendererName());
        state.counters["frame_med_ms"] = pct(frameMs, 0.5);
        state.counters["frame_p95_ms"] = pct(frameMs, 0.95);
        state.counters["frame_cpu_med_ms"] = pct(frameCpuMs, 0.5);
        state.counters["frame_cpu_p95_ms"] = pct(frameCpuMs, 0.95);
        state.counters["draw_med_ms"] = pct(drawnMs, 0.5);
        state.counters["draw_p95_ms"] = pct(drawnMs, 0.95);
        state.counters["physics_p95_ms"] = pct(stepMs, 0.95);
        state.counters["allocs_per_frame"] = double(allocs) / frames;
        state.counters["draw_allocs_per_frame"] = double(drawAllocs - drawAllocs0) / frames;
        state.counters["spritesDrawn"] = render->spritesDrawn();
        state.counters["textureChanges"] = render->textureChanges();
        state.counters["pixelsDrawn"] = double(render->pixelsDrawn());
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SoftwareFrameUpright)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameTurnedAndMirrored)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameUpright)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaySceneFrame)
    ->Args({0, 1280, 720})
    ->Args({0, 1080, 2400})
    ->Args({0, 2400, 1080})
    ->Args({1, 1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_PlaySceneItemsDrawn)
    ->Args({1000, 1280, 720, 0})
    ->Args({1000, 1080, 2400, 0})
    ->Args({1000, 2400, 1080, 0})
    ->Args({2000, 1280, 720, 0})
    ->Args({2000, 1080, 2400, 0})
    ->Args({1000, 1280, 720, 1})
    ->Args({1000, 1080, 2400, 1})
    ->Iterations(std::getenv("STICKBOX_BENCH_FRAMES") ? std::atoi(std::getenv("STICKBOX_BENCH_FRAMES")) : 180)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
