// Scene and prefab files: whatever the bytes, the loader reports problems and never crashes, the
// check and the loader agree, and a scene that loads runs a few frames of real physics.
#include <cstdlib>

#include "FuzzSupport.h"
#include "game/GameComponents.h"
#include "platform/app/App.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneLoader.h"

namespace {
// Never destroyed: the engine's process-wide tables may be gone before a global's destructor runs.
sb::Engine* engine = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sb::EngineOptions o;
    o.logSink = sbfuzz::quietSink();
    o.settingsPath = ":memory:";
    if (const char* a = std::getenv("STICKBOX_ASSETS")) o.assetsDir = a;
    engine = sb::makeEngine(o, /*headless*/ true, &registerGameComponents, -1).release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file = sbfuzz::writeInput("scene.json", data, size);
    std::vector<sb::AssetProblem> problems;
    bool checked = sb::checkSceneFile(*engine, file, problems);
    bool loaded = engine->loadSceneFile(file);
    // One code path: the check passes exactly the files that load.
    if (checked != loaded) std::abort();
    if (loaded)
        for (int i = 0; i < 5; ++i)
            engine->runFrame(1.0f / 60.0f);

    // The same bytes as a prefab, in a library of its own so nothing is cached between inputs.
    std::filesystem::create_directories(sbfuzz::scratch() / "prefabs");
    sbfuzz::writeInput("prefabs/Fuzz.json", data, size);
    sb::PrefabLibrary prefabs(engine->context(), engine->assets(), (sbfuzz::scratch() / "prefabs").string());
    problems.clear();
    prefabs.get("Fuzz", problems);
    return 0;
}
