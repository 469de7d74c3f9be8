// Drawing costs: one frame from the software renderer at 1280x720 with 1,000 sprites and 50 UI
// elements, one frame of the real play scene (the big background and the turning sunburst), and
// how many textures a steady frame creates.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/GameComponents.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/input/UiInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/AnimationSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"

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

// The play scene from the game's own assets, built as the game builds its engine but drawing every
// frame as a window does: headless (arg 0), or in a real window (arg 1; skipped without a display;
// the label names the renderer SDL picked). The sunburst turns every frame, so its picture changes
// each time.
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
        auto r = std::make_unique<RenderSystem>(engine, ro);
        RenderSystem* render = r.get();
        engine.addSubsystem(std::move(r));
        engine.addSubsystem(std::make_unique<AudioSystem>(engine));
        if (!engine.loadScene(1)) std::abort();
        for (int i = 0; i < 10; ++i)
            engine.runFrame(1.0f / 60.0f); // first use rasterises, the figure settles
        uint64_t textures = render->texturesCreated();
        for (auto _ : state)
            engine.runFrame(1.0f / 60.0f);
        state.SetLabel(render->rendererName());
        state.counters["texturesPerFrame"] =
            benchmark::Counter(double(render->texturesCreated() - textures) / double(state.iterations()));
        state.counters["spritesDrawn"] = render->spritesDrawn();
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SoftwareFrameUpright)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameTurnedAndMirrored)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameUpright)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaySceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
