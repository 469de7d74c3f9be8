// Engine core costs: cloning and destroying a template, pending routines, look-ups.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/app/App.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

// Heap bytes asked for while `g_counting` is set.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static size_t g_bytes = 0, g_allocs = 0;
static bool g_counting = false;
// Replaces the global allocator for the whole program; the default array form calls this one, so
// vector and string storage is counted too. A request for 0 bytes becomes 1, because malloc(0) may
// return null and operator new must not.
void* operator new(std::size_t n) {
    if (g_counting) {
        g_bytes += n;
        ++g_allocs;
    }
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
using namespace sb;

struct Part : Component {
    int health = 100;
    float speed = 2;
    bool flag = false;
    Vec2 offset;
    ObjectRef owner;
    Ref<Part> next;
};

// The loop never finishes: each resume adds one tick and suspends again, so every routine started
// stays pending for as long as the engine runs. Routines started on the same component share its
// `ticks`.
struct Ticker : Component {
    long ticks = 0;
    Routine loop() {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }
};

// Scene 2 (the sandbox) has sprites, bodies, colliders, UI and sound: every engine component.
std::unique_ptr<Engine> makeEngine() {
    EngineOptions o;
    o.assetsDir = STICKBOX_ASSETS_DIR;
    o.settingsPath = (std::filesystem::temp_directory_path() / "stickbox-bench.db").string();
    auto e = std::make_unique<Engine>(o);
    Registry& r = e->registry();
    registerEngineComponents(r);
    // The bench's own components are registered with their fields before the scene loads. `owner`
    // and `next` are the references that makeTemplate points inside the template.
    r.add<Part>("BenchPart")
        .field("health", &Part::health)
        .field("speed", &Part::speed)
        .field("flag", &Part::flag)
        .field("offset", &Part::offset)
        .field("owner", &Part::owner)
        .field("next", &Part::next);
    r.add<Ticker>("BenchTicker");
    if (!e->loadScene(2)) std::abort();
    return e;
}

// A 20-object template with 40 components whose references point inside it.
GameObject* makeTemplate(Scene& s) {
    GameObject* root = s.createObject("Template");
    std::vector<GameObject*> objs{root};
    for (int i = 1; i < 20; ++i) {
        GameObject* o = s.createObject("part" + std::to_string(i));
        // Parents are laid out as in a binary heap: parts 1 and 2 hang from the root, 3 and 4 from
        // part 1, and 19 from part 9 ((19 - 1) / 2).
        o->setParent(objs[size_t(i - 1) / 2]);
        objs.push_back(o);
    }
    // Chains the 40 parts across object borders through `next`: 39 links, with the last part's
    // left null.
    Part* prev = nullptr;
    for (GameObject* o : objs) {
        for (int k = 0; k < 2; ++k) {
            auto* p = o->addComponent<Part>();
            p->owner = root;
            if (prev) prev->next = p;
            prev = p;
        }
    }
    root->setActive(false);
    return root;
}

void BM_CloneAndDestroy(benchmark::State& state) {
    auto engine = makeEngine();
    Scene& s = *engine->scene();
    GameObject* tmpl = makeTemplate(s);
    size_t bytes = 0, clones = 0;
    for (auto _ : state) {
        g_bytes = 0;
        // Counting covers the instantiate call alone, while the measured time also includes the
        // destroy and the flush.
        g_counting = true;
        GameObject* c = s.instantiate(*tmpl, {1, 2, 0});
        g_counting = false;
        bytes += g_bytes;
        ++clones;
        s.destroy(c);
        // No frame runs in this loop, so destroyed clones are flushed by hand.
        s.flushDestroyed(0);
    }
    state.counters["heap_bytes_per_clone"] = double(bytes) / double(clones);
}
BENCHMARK(BM_CloneAndDestroy);

void BM_PendingRoutines(benchmark::State& state) {
    auto engine = makeEngine();
    Scene& s = *engine->scene();
    auto* t = s.createObject("ticker")->addComponent<Ticker>();
    for (int i = 0; i < state.range(0); ++i)
        t->startRoutine(t->loop());
    // Ten frames run before counting starts, so that first-frame allocations stay out of the
    // average.
    for (int i = 0; i < 10; ++i)
        engine->runFrame(1 / 60.f);
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state)
        engine->runFrame(1 / 60.f);
    g_counting = false;
    state.counters["allocs_per_frame"] = double(g_allocs) / double(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PendingRoutines)->Arg(1000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);

void BM_Lookups(benchmark::State& state) {
    auto engine = makeEngine();
    Scene& s = *engine->scene();
    GameObject* tmpl = makeTemplate(s);
    // A grandchild of the root, with children and two Parts of its own.
    GameObject* leaf = tmpl->child(0)->child(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.mainCamera());
        benchmark::DoNotOptimize(leaf->getComponent<Part>());
    }
}
BENCHMARK(BM_Lookups);
} // namespace

BENCHMARK_MAIN();
