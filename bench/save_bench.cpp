// Save and load of a sandbox with 1,000 spawned items (a mix of guns, tools, heavy things and
// bottles, as a player spawns them, settled for half a second): the whole save (capture, JSON,
// atomic write with its syncs) and the whole load (read, parse, check every item against its
// template, build the items and pose the figure). The play scene headless, its real prefabs.
// Reported, not asserted; the goal is under 50 ms each.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/CreateInstance.h"
#include "core/Display.h"
#include "game/GameComponents.h"
#include "platform/app/TestGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StoredFile.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SandboxFile.h"

namespace {

constexpr int kItems = 1000;
const char* const kMix[] = {"Pistol",  "Knife", "BowlingBall", "Anvil",
                            "Molotov", "Glove", "Watermelon",  "Iron"};

struct SaveScene {
    explicit SaveScene(int items)
        : dir(std::filesystem::temp_directory_path() /
              ("stickbox-save-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        sb::TestGameOptions o;
        o.seed = 1;
        o.settingsPath = (dir / "settings.db").string();
        o.registerGame = &registerGameComponents;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        game = std::make_unique<sb::TestGame>(o);
        if (!game->loadScene(1)) std::abort();
        game->frames(1);
        display = stickbox::Display::of(game->scene());
        // Spawned as a slot's tap does, then laid out in a grid over the arena so they settle apart.
        for (int i = 0; i < items; ++i) {
            stickbox::CreateInstance* slot = slotOf(kMix[i % std::size(kMix)]);
            slot->OnClickCreateItem();
            sb::GameObject* item = display->globalList.back().get();
            item->setPosition({-20.0f + float(i % 40), 1.0f + float(i / 40), 0});
        }
        game->seconds(0.5f);
        path = stickbox::sandboxPath(o.settingsPath, 1);
    }
    ~SaveScene() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    stickbox::CreateInstance* slotOf(const std::string& prefab) {
        for (sb::GameObject* o : game->scene().allObjects())
            if (auto* ci = o->getComponent<stickbox::CreateInstance>();
                ci && ci->realItem && ci->realItem->name() == prefab) {
                ci->freeItem = 1;
                return ci;
            }
        std::abort();
    }
    std::filesystem::path dir;
    std::unique_ptr<sb::TestGame> game;
    stickbox::Display* display = nullptr;
    std::string path;
};

void BM_SaveSandbox(benchmark::State& state) {
    SaveScene s(int(state.range(0)));
    std::string error;
    for (auto _ : state) {
        if (!stickbox::writeSandboxFile(sb::systemFiles(), s.path, stickbox::captureSandbox(s.game->scene()),
                                        error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["items"] = double(s.display->globalList.size());
    state.counters["fileKB"] = double(std::filesystem::file_size(s.path)) / 1024.0;
}

void BM_LoadSandbox(benchmark::State& state) {
    SaveScene s(int(state.range(0)));
    std::string error;
    if (!stickbox::writeSandboxFile(sb::systemFiles(), s.path, stickbox::captureSandbox(s.game->scene()),
                                    error))
        std::abort();
    for (auto _ : state) {
        std::optional<stickbox::SandboxFile> file =
            stickbox::readSandboxFile(sb::systemFiles(), s.path, error);
        if (!file || !stickbox::checkSandbox(s.game->scene(), *file, error) ||
            !stickbox::restoreSandbox(s.game->scene(), *file, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // The items loaded over go at the end of the frame, as in the game; not part of the load.
        state.PauseTiming();
        s.game->frames(1);
        state.ResumeTiming();
    }
    state.counters["items"] = double(s.display->globalList.size());
}

/// The frames that follow loading a save whose items all lie on one spot (a hand-made or damaged
/// file): they must separate without a frozen frame. One iteration is the load and the next 20
/// frames; worstFrameMs is the slowest of those.
void BM_LoadStackedThenPlay(benchmark::State& state) {
    SaveScene s(int(state.range(0)));
    std::string error;
    stickbox::SandboxFile file = stickbox::captureSandbox(s.game->scene());
    if (state.range(1))
        for (sb::ObjectSnapshot& item : file.items)
            item.position = {0, 2, item.position.z};
    double worst = 0;
    for (auto _ : state) {
        if (!stickbox::restoreSandbox(s.game->scene(), file, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        for (int f = 0; f < 20; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            s.game->frames(1);
            worst = std::max(
                worst,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["items"] = double(s.display->globalList.size());
    state.counters["worstFrameMs"] = worst;
}

} // namespace

// Second argument 0: the same items where they settled, for comparison.
BENCHMARK(BM_LoadStackedThenPlay)
    ->Args({kItems, 1})
    ->Args({kItems, 0})
    ->Args({stickbox::kSandboxMaxItems, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSandbox)->Arg(kItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSandbox)->Arg(kItems)->Arg(stickbox::kSandboxMaxItems)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
