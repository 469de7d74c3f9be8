// Drawing costs: one frame from the software renderer at 1280x720 with 1,000 sprites and 50 UI
// elements, one frame of the real play scene (the big background and the turning sunburst), the
// whole drawn frame of the play scene with a pile of N items (median, 95th percentile and heap
// allocations per frame), and how many textures a steady frame creates.
#include <benchmark/benchmark.h>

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

/// Two of these bracket the physics system (or the draw phase): the second adds the time since the
/// first ran.
class PhaseClock : public Subsystem {
  public:
    PhaseClock(bool draw, bool start, std::shared_ptr<std::chrono::steady_clock::time_point> mark,
               double* total)
        : draw_(draw), start_(start), mark_(std::move(mark)), total_(total) {}
    void physics(Scene&, float) override {
        if (!draw_) tick();
    }
    void draw(Scene&) override {
        if (draw_) tick();
    }

  private:
    void tick() {
        const auto now = std::chrono::steady_clock::now();
        if (start_)
            *mark_ = now;
        else
            *total_ += std::chrono::duration<double, std::milli>(now - *mark_).count();
    }
    bool draw_, start_;
    std::shared_ptr<std::chrono::steady_clock::time_point> mark_;
    double* total_;
};

// The play scene from the game's own assets, built as the game builds it but drawing every frame as
// a window does: headless (first arg 0), or in a real window (1; skipped without a display; the
// label names the renderer SDL picked), at the frame size of the other two args. The figure stands
// alone; the sunburst behind it turns every frame. Counters: the drawing's own median and 95th
// percentile (the render system's draw phase), textures made and texture changes per frame.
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
        double drawTotal = 0;
        auto mark = std::make_shared<std::chrono::steady_clock::time_point>();
        auto r = std::make_unique<RenderSystem>(engine, ro);
        RenderSystem* render = r.get();
        engine.addSubsystem(std::make_unique<PhaseClock>(true, true, mark, &drawTotal));
        engine.addSubsystem(std::move(r));
        engine.addSubsystem(std::make_unique<PhaseClock>(true, false, mark, &drawTotal));
        engine.addSubsystem(std::make_unique<AudioSystem>(engine));
        if (!engine.loadScene(1)) std::abort();
        for (int i = 0; i < 10; ++i)
            engine.runFrame(1.0f / 60.0f); // first use rasterises, the figure settles
        uint64_t textures = render->texturesCreated();
        std::vector<double> drawMs;
        for (auto _ : state) {
            double d0 = drawTotal;
            engine.runFrame(1.0f / 60.0f);
            drawMs.push_back(drawTotal - d0);
        }
        std::sort(drawMs.begin(), drawMs.end());
        auto pct = [&](double q) {
            return drawMs.empty() ? 0.0
                                  : drawMs[std::min(drawMs.size() - 1, size_t(q * double(drawMs.size())))];
        };
        state.SetLabel(render->rendererName());
        state.counters["draw_med_ms"] = pct(0.5);
        state.counters["draw_p95_ms"] = pct(0.95);
        state.counters["texturesPerFrame"] =
            benchmark::Counter(double(render->texturesCreated() - textures) / double(state.iterations()));
        state.counters["spritesDrawn"] = render->spritesDrawn();
        state.counters["textureChanges"] = render->textureChanges();
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
    }
    std::filesystem::remove_all(dir);
}

// The play scene as the game builds it, in a headless frame of the given size (args: items, width,
// height), with N loose items (the four item pictures, boxes and balls with bodies) stacked in rows
// from the floor between the arena's walls (inner faces at x = +-8.5, the floor's top at y = -3.2),
// scaled so that the pile takes about two thirds of the arena, and left 20 s to settle. Then each
// frame runs the whole loop and is drawn by the software renderer: counters give the frame's median
// and 95th percentile, the drawing's and the physics step's, heap allocations per frame (all, and the
// drawing's), and the texture changes of the last frame. The figure stands in the pile.
// STICKBOX_BENCH_FRAMES sets how many frames are timed (default 180), for a profiler.
void BM_PlaySceneItemsDrawn(benchmark::State& state) {
    const int n = int(state.range(0));
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-pile-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        EngineOptions o;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        o.settingsPath = (dir / "settings.db").string();
        o.seed = 1;
        Engine engine(o);
        registerEngineComponents(engine.registry());
        registerGameComponents(engine.registry());
        double physicsMs = 0;
        auto mark = std::make_shared<std::chrono::steady_clock::time_point>();
        engine.addSubsystem(std::make_unique<InputSystem>(engine, true));
        engine.addSubsystem(std::make_unique<UiInput>(engine));
        engine.addSubsystem(std::make_unique<PhaseClock>(false, true, mark, &physicsMs));
        engine.addSubsystem(std::make_unique<PhysicsSystem>());
        engine.addSubsystem(std::make_unique<PhaseClock>(false, false, mark, &physicsMs));
        engine.addSubsystem(std::make_unique<AnimationSystem>());
        RenderOptions ro;
        ro.width = int(state.range(1));
        ro.height = int(state.range(2));
        auto r = std::make_unique<RenderSystem>(engine, ro);
        RenderSystem* render = r.get();
        engine.addSubsystem(std::move(r));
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
            GameObject* o = scene.createObject("item");
            float jitter = 0.04f * shrink * float((i * 7) % 5 - 2);
            o->setLocalPosition({kLeft + spacing * (0.5f + float(i % cols)) + jitter,
                                 kFloor + spacing * (0.5f + float(i / cols)), 0});
            o->setLocalScale({k.scale * shrink, k.scale * shrink, 1});
            o->addComponent<SpriteRenderer>()->setSprite(engine.assets().sprite(k.sprite));
            o->addComponent<Rigidbody2D>();
            if (k.ball)
                o->addComponent<CircleCollider2D>()->radius = k.size.x / 2;
            else
                o->addComponent<BoxCollider2D>()->size = k.size;
        }
        for (int i = 0; i < 20 * 60; ++i)
            engine.runFrame(1.0f / 60.0f);                 // not drawn: headless draws on demand
        benchmark::DoNotOptimize(render->pixel(640, 360)); // first use rasterises
        using Clock = std::chrono::steady_clock;
        std::vector<double> frameMs, drawMs, stepMs;
        long long allocs = 0, drawAllocs = 0;
        for (auto _ : state) {
            long long a0 = g_allocs.load(std::memory_order_relaxed);
            double p0 = physicsMs;
            auto t0 = Clock::now();
            engine.runFrame(1.0f / 60.0f);
            long long a1 = g_allocs.load(std::memory_order_relaxed);
            auto t1 = Clock::now();
            benchmark::DoNotOptimize(render->pixel(640, 360)); // draws the frame
            auto t2 = Clock::now();
            allocs += g_allocs.load(std::memory_order_relaxed) - a0;
            drawAllocs += g_allocs.load(std::memory_order_relaxed) - a1;
            frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
            drawMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            stepMs.push_back(physicsMs - p0);
            state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        }
        auto pct = [](std::vector<double> v, double q) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
        };
        state.counters["frame_med_ms"] = pct(frameMs, 0.5);
        state.counters["frame_p95_ms"] = pct(frameMs, 0.95);
        state.counters["draw_med_ms"] = pct(drawMs, 0.5);
        state.counters["draw_p95_ms"] = pct(drawMs, 0.95);
        state.counters["physics_p95_ms"] = pct(stepMs, 0.95);
        state.counters["allocs_per_frame"] = double(allocs) / double(std::max<size_t>(1, frameMs.size()));
        state.counters["draw_allocs_per_frame"] =
            double(drawAllocs) / double(std::max<size_t>(1, frameMs.size()));
        state.counters["spritesDrawn"] = render->spritesDrawn();
        state.counters["textureChanges"] = render->textureChanges();
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SoftwareFrameUpright)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameTurnedAndMirrored)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameUpright)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaySceneFrame)
    ->Args({0, 1280, 720})
    ->Args({0, 1080, 2400})
    ->Args({1, 1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_PlaySceneItemsDrawn)
    ->Args({1000, 1280, 720})
    ->Args({1000, 1080, 2400})
    ->Args({2000, 1280, 720})
    ->Args({2000, 1080, 2400})
    ->Iterations(std::getenv("STICKBOX_BENCH_FRAMES") ? std::atoi(std::getenv("STICKBOX_BENCH_FRAMES")) : 180)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
