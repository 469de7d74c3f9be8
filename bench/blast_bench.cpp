// A C4 set off among resting items: the frame of the blast (whose routines set it off and whose
// step carries its pushes) and the 60 frames after it, with 1,000 and 2,000 items piled around the
// charge. The play scene headless at 1280x720, every frame drawn by the software renderer, frames
// of 1/60 s. Reported, not asserted; the goals at 2,000 items are a physics p95 of 6 ms and a frame
// p95 of 12 ms over those 61 frames.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "DrawnPlayScene.h"
#include "attacks/buttonGlobalGO.h"
#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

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

constexpr float kFrame = 1.0f / 60.0f;

/// STICKBOX_PERF_CTL=FIFO: writes "enable" and "disable" to perf's control fifo around the 60
/// frames after the blast's, so that `perf record --control fifo:FIFO -D -1` samples only those.
void perfControl(const char* what) {
    static int fd = [] {
        const char* path = std::getenv("STICKBOX_PERF_CTL");
        return path ? ::open(path, O_WRONLY) : -1;
    }();
    if (fd < 0) return;
    const std::string line = std::string(what) + "\n";
    if (::write(fd, line.data(), line.size()) < 0) std::perror("STICKBOX_PERF_CTL");
}

double threadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

/// The 95th percentile of the values (the value that 95 in a hundred do not exceed).
double p95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(0.95 * double(v.size())))];
}

/// Where the physics system began: the wall clock and the thread's processor time.
struct PhysicsMark {
    std::chrono::steady_clock::time_point wall;
    double cpu = 0;
    long long allocs = 0;
    long long allocsInside = 0; // heap allocations inside the physics system, summed
};

/// Two of these bracket the physics system: the second adds the time since the first ran, as wall
/// time and as the thread's processor time (which leaves out what other work on the core took).
class PhysicsClock : public sb::Subsystem {
  public:
    PhysicsClock(bool start, std::shared_ptr<PhysicsMark> mark, double* total, double* totalCpu)
        : start_(start), mark_(std::move(mark)), total_(total), totalCpu_(totalCpu) {}
    void physics(sb::Scene&, float) override {
        const auto now = std::chrono::steady_clock::now();
        const double cpu = threadMs();
        const long long allocs = g_allocs.load(std::memory_order_relaxed);
        if (start_) {
            mark_->wall = now;
            mark_->cpu = cpu;
            mark_->allocs = allocs;
        } else {
            *total_ += std::chrono::duration<double, std::milli>(now - mark_->wall).count();
            *totalCpu_ += cpu - mark_->cpu;
            mark_->allocsInside += allocs - mark_->allocs;
        }
    }

  private:
    bool start_;
    std::shared_ptr<PhysicsMark> mark_;
    double* total_;
    double* totalCpu_;
};

struct BlastScene {
    explicit BlastScene(int items)
        : play("blast", std::make_unique<PhysicsClock>(true, mark, &physicsMs, &physicsCpuMs),
               std::make_unique<PhysicsClock>(false, mark, &physicsMs, &physicsCpuMs)) {
        // The small charges, at 0.6 of their size so that 2,000 fit the arena, stacked from the
        // floor between the walls and left to come to rest.
        sb::Scene& scene = *engine->scene();
        // STICKBOX_FITTED_BOXES=0: Box2D's own boxes, for comparison.
        if (const char* fit = std::getenv("STICKBOX_FITTED_BOXES"))
            sb::PhysicsWorld::of(scene)->setFittedBoxes(std::atoi(fit) != 0);
        // STICKBOX_CROWD_ITERATIONS=0: eight position iterations while a crowd flies too.
        if (const char* crowd = std::getenv("STICKBOX_CROWD_ITERATIONS"))
            sb::PhysicsWorld::of(scene)->setCrowdIterations(std::atoi(crowd) != 0);
        std::vector<sb::AssetProblem> problems;
        sb::GameObject* item = engine->prefabs().get("kasikara", problems);
        sb::GameObject* c4 = engine->prefabs().get("c4", problems);
        if (!item || !c4) std::abort();
        const int columns = 55;
        for (int i = 0; i < items; ++i) {
            const float x = -8.1f + 0.3f * float(i % columns), y = -2.9f + 0.3f * float(i / columns);
            sb::GameObject* o = scene.instantiate(*item, {x, y, 0});
            o->setLocalScale({0.6f, 0.6f, 1});
            o->setActive(true);
        }
        seconds(12);
        charge = scene.instantiate(*c4, {0, -2.8f, 0});
        charge->setActive(true);
        display = stickbox::Display::of(scene);
        display->c4.item = charge;
        display->c4.button->setActive(true);
        button = display->c4.button->getComponent<stickbox::buttonGlobalGO>();
        engine->runFrame(kFrame);
    }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60); ++i)
            engine->runFrame(kFrame);
    }
    /// One frame's times, in milliseconds: the whole frame, the physics system, and of that
    /// Box2D's own step with its parts (as Box2D times them; zero when the frame ran no step).
    struct Times {
        double wall, physics, box2d, collide, solve, velocity, position, broadphase;
        double cpu; // the thread's processor time: the wall time less what other work took from it
        double physicsCpu;
        // After the frame: Box2D's contacts (pairs of overlapping fattened boxes), those touching,
        // and those between two moving bodies; the bodies awake.
        int contacts, touching, moving, awake;
    };
    Times frame() {
        const double p0 = physicsMs, pc0 = physicsCpuMs;
        b2World& w = sb::PhysicsWorld::of(*engine->scene())->world();
        const uint64_t steps0 = sb::PhysicsWorld::of(*engine->scene())->stepCount();
        const double c0 = threadMs();
        auto t0 = std::chrono::steady_clock::now();
        engine->runFrame(kFrame);
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        Times t{wall, physicsMs - p0, 0, 0, 0, 0, 0, 0, threadMs() - c0, physicsCpuMs - pc0, 0, 0, 0, 0};
        static const bool count = std::getenv("STICKBOX_BLAST_FRAMES");
        for (b2Contact* c = count ? w.GetContactList() : nullptr; c; c = c->GetNext()) {
            ++t.contacts;
            t.touching += c->IsTouching();
            t.moving += c->GetFixtureA()->GetBody()->GetType() != b2_staticBody &&
                        c->GetFixtureB()->GetBody()->GetType() != b2_staticBody;
        }
        for (b2Body* b = count ? w.GetBodyList() : nullptr; b; b = b->GetNext())
            t.awake += b->IsAwake() && b->GetType() != b2_staticBody;
        if (sb::PhysicsWorld::of(*engine->scene())->stepCount() != steps0) {
            const b2Profile& pr = w.GetProfile();
            t.box2d = pr.step;
            t.collide = pr.collide;
            t.solve = pr.solve;
            t.velocity = pr.solveVelocity;
            t.position = pr.solvePosition;
            t.broadphase = pr.broadphase;
        }
        return t;
    }
    size_t awake() {
        size_t n = 0;
        for (sb::GameObject* o : engine->scene()->allObjects())
            if (auto* rb = o->getComponent<sb::Rigidbody2D>(); rb && rb->velocity().length() > 0.05f) ++n;
        return n;
    }

    double physicsMs = 0;    // the physics system's time, summed over every frame
    double physicsCpuMs = 0; // the same as the thread's processor time
    std::shared_ptr<PhysicsMark> mark = std::make_shared<PhysicsMark>();
    DrawnPlayScene play;
    std::unique_ptr<sb::Engine>& engine = play.engine;
    stickbox::Display* display = nullptr;
    stickbox::buttonGlobalGO* button = nullptr;
    sb::GameObject* charge = nullptr;
};

// The click, the fuse, then the blast's frame and the 60 after it.
void BM_C4AmongRestingItems(benchmark::State& state) {
    const int items = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BlastScene s(items);
        s.button->OnClickC4();
        // The fuse: every frame up to the one whose routines set the blast off. That frame's step
        // already carries the pushes; it is the first of the 61 timed.
        sb::ObjectRef c4 = s.charge;
        std::vector<BlastScene::Times> times;
        for (int fuse = 0; c4 && fuse < 120; ++fuse)
            times.assign(1, s.frame());
        state.ResumeTiming();
        perfControl("enable"); // for the 60 frames after the blast's
        const size_t frames = 61;
        const long long allocs0 = g_allocs.load(std::memory_order_relaxed);
        const long long physicsAllocs0 = s.mark->allocsInside;
        while (times.size() < frames)
            times.push_back(s.frame());
        const long long allocsAfter = g_allocs.load(std::memory_order_relaxed) - allocs0;
        const long long physicsAllocsAfter = s.mark->allocsInside - physicsAllocs0;
        perfControl("disable");
        state.PauseTiming();
        auto column = [&](double BlastScene::Times::*m) {
            std::vector<double> v;
            for (const auto& t : times)
                v.push_back(t.*m);
            return v;
        };
        auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
        auto mean = [](const std::vector<double>& v) {
            double sum = 0;
            for (double x : v)
                sum += x;
            return sum / double(v.size());
        };
        const auto wall = column(&BlastScene::Times::wall), physics = column(&BlastScene::Times::physics);
        state.counters["items"] = items;
        state.counters["mean_frame_ms"] = mean(wall);
        state.counters["worst_frame_ms"] = worst(wall);
        state.counters["p95_frame_ms"] = p95(wall);
        state.counters["worst_physics_ms"] = worst(physics);
        state.counters["p95_physics_ms"] = p95(physics);
        state.counters["worst_frame_cpu_ms"] = worst(column(&BlastScene::Times::cpu));
        state.counters["p95_frame_cpu_ms"] = p95(column(&BlastScene::Times::cpu));
        state.counters["p95_physics_cpu_ms"] = p95(column(&BlastScene::Times::physicsCpu));
        state.counters["blast_frame_ms"] = wall[0];
        state.counters["blast_physics_ms"] = physics[0];
        state.counters["moving_after"] = double(s.awake());
        // Over the 60 frames after the blast's, as the thrown heap comes down and settles.
        state.counters["allocs_per_frame_after"] = double(allocsAfter) / double(frames - 1);
        state.counters["physics_allocs_per_frame_after"] = double(physicsAllocsAfter) / double(frames - 1);
        if (std::getenv("STICKBOX_BLAST_FRAMES")) {
            // Every frame: where its time went.
            std::fprintf(
                stderr,
                "%d items: frame wall cpu physics | box2d collide broadphase solve velocity position | "
                "contacts touching moving-moving awake\n",
                items);
            for (size_t f = 0; f < times.size(); ++f) {
                const auto& t = times[f];
                std::fprintf(
                    stderr,
                    "%3zu %6.2f %6.2f %6.2f | %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f | %6d %6d %6d %5d\n", f,
                    t.wall, t.cpu, t.physics, t.box2d, t.collide, t.broadphase, t.solve, t.velocity,
                    t.position, t.contacts, t.touching, t.moving, t.awake);
            }
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_C4AmongRestingItems)
    ->ArgName("items")
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The blast alone (the query, the pushes and the damage), without the step that follows it.
void BM_BlastCall(benchmark::State& state) {
    BlastScene s(int(state.range(0)));
    for (auto _ : state) {
        stickbox::blastAt(*s.display, {0, -2.5f}, {7, 40, 6000, 3});
        state.PauseTiming();
        s.engine->runFrame(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BlastCall)
    ->ArgName("items")
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

} // namespace

BENCHMARK_MAIN();
