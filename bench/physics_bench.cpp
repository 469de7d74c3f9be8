// Physics benchmarks (reported, not asserted).
//
// A ragdoll of 10 parts plus N loose boxes and circles (0.5 units) dropped into a walled box, for
// N = 100, 1000, 2000 and 5000. Each frame is timed twice, side by side: the engine's whole physics
// frame (PhysicsSystem::physics: the fixed step, event delivery, pose write-back) and a raw Box2D
// world built with the same bodies stepping once. "falling" covers the first 4 s (the drop and the
// landing), "resting" 5 s once the pile has had 14 s to settle. Each N runs twice: with the
// engine's own continuous-collision policy and settle rule ("fast": fast bodies swept, raw Box2D
// without its time of impact) and with Box2D's time of impact for every body ("toi": the engine
// without sweeps or settle rule, raw Box2D with its default continuous physics). Counters give the
// median and 95th percentile in milliseconds, the engine/raw ratio, the bodies still awake at the
// end and the loose bodies that left the box (escapes); a table per N is printed at the end.
// Also: a circle query of radius 7 among 1000 resting bodies, heap bytes per loose body (our own
// allocations, counted by the operator new below; Box2D's own pool is not in it), and heap
// allocations per physics frame at rest.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

// ---- heap accounting: every operator new goes through here -------------------------------------

namespace {
std::atomic<long long> g_allocCount{0};
std::atomic<long long> g_liveBytes{0};
constexpr size_t kHeader = 16; // keeps malloc's alignment

void* countedAlloc(size_t n) {
    void* raw = std::malloc(n + kHeader);
    if (!raw) throw std::bad_alloc();
    *static_cast<size_t*>(raw) = n;
    g_allocCount.fetch_add(1, std::memory_order_relaxed);
    g_liveBytes.fetch_add((long long)n, std::memory_order_relaxed);
    return static_cast<char*>(raw) + kHeader;
}
void countedFree(void* p) {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    g_liveBytes.fetch_sub((long long)*static_cast<size_t*>(raw), std::memory_order_relaxed);
    std::free(raw);
}
} // namespace

void* operator new(size_t n) {
    return countedAlloc(n);
}
void* operator new[](size_t n) {
    return countedAlloc(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
void operator delete(void* p, size_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, size_t) noexcept {
    countedFree(p);
}

namespace {

using namespace sb;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
// Boundaries twice Box2D's longest step thick, as in the play scene.
constexpr float kWall = 2 * PhysicsWorld::kMaxTravelPerStep;

// ---- the layout shared by both worlds ---------------------------------------------------------

struct Part {
    const char* name;
    Vec2 pos;
    bool circle;
    Vec2 size; // box size, or (diameter, diameter)
};
// A stick figure about 2 units tall, standing with its feet at y = 0 (moved up before the drop).
const Part kRagdoll[10] = {
    {"torso", {0, 1.15f}, false, {0.35f, 0.8f}},     {"head", {0, 1.8f}, true, {0.45f, 0.45f}},
    {"armUL", {-0.3f, 1.3f}, false, {0.12f, 0.45f}}, {"armLL", {-0.3f, 0.85f}, false, {0.1f, 0.45f}},
    {"armUR", {0.3f, 1.3f}, false, {0.12f, 0.45f}},  {"armLR", {0.3f, 0.85f}, false, {0.1f, 0.45f}},
    {"legUL", {-0.1f, 0.55f}, false, {0.15f, 0.5f}}, {"legLL", {-0.1f, 0.05f}, false, {0.13f, 0.5f}},
    {"legUR", {0.1f, 0.55f}, false, {0.15f, 0.5f}},  {"legLR", {0.1f, 0.05f}, false, {0.13f, 0.5f}},
};
struct Hinge {
    int part, connected;
    Vec2 pivot; // world, before the lift
    float lower, upper;
};
const Hinge kHinges[9] = {
    {1, 0, {0, 1.55f}, -40, 40},    {2, 0, {-0.3f, 1.5f}, -160, 60}, {3, 2, {-0.3f, 1.08f}, -10, 140},
    {4, 0, {0.3f, 1.5f}, -60, 160}, {5, 4, {0.3f, 1.08f}, -140, 10}, {6, 0, {-0.1f, 0.78f}, -60, 90},
    {7, 6, {-0.1f, 0.3f}, -120, 5}, {8, 0, {0.1f, 0.78f}, -60, 90},  {9, 8, {0.1f, 0.3f}, -120, 5},
};

struct Layout {
    float width, wallHeight;
    Vec2 figureLift;
    std::vector<Vec2> items; // positions of the loose bodies; even index box, odd index circle
};

Layout layoutFor(int n) {
    Layout l;
    const float spacing = 0.6f;
    // The box widens with N so that every pile is about as deep (twelve rows when dropped): the
    // cost per body then stays comparable, and the items can come to rest and sleep.
    l.width = std::max(12.0f, float(n) / 12.0f * spacing + 1.0f);
    const int cols = int((l.width - 1.0f) / spacing);
    const int rows = (n + cols - 1) / cols;
    l.figureLift = {0, 2.0f};
    for (int i = 0; i < n; ++i) {
        int r = i / cols, c = i % cols;
        // A little stagger so the pile does not stack in perfect columns.
        float jitter = 0.04f * float((i * 7) % 5 - 2);
        l.items.push_back({-l.width / 2 + 0.8f + c * spacing + jitter, 5.0f + r * spacing});
    }
    l.wallHeight = 6.0f + rows * spacing + 2.0f;
    return l;
}

// ---- the engine's world ------------------------------------------------------------------------

struct EngineWorld {
    std::unique_ptr<Engine> engine;
    PhysicsSystem* physics = nullptr;
    long long heapPerBody = 0;

    Scene& scene() const { return *engine->scene(); }

    std::unique_ptr<GameObject> object(const char* name, Vec2 pos) {
        auto o = ObjectFactory::create(engine->context(), name);
        o->setLocalPosition({pos.x, pos.y, 0});
        return o;
    }

    void build(const Layout& l) {
        std::string empty = "/tmp/stickbox_physics_bench_empty.json";
        std::ofstream(empty) << "{\"objects\": []}";
        EngineOptions o;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        o.settingsPath = ":memory:";
        engine = std::make_unique<Engine>(o);
        registerCoreComponents(engine->registry());
        registerPhysicsComponents(engine->registry());
        auto sys = std::make_unique<PhysicsSystem>();
        physics = sys.get();
        engine->addSubsystem(std::move(sys));
        engine->loadSceneFile(empty);

        std::vector<std::unique_ptr<GameObject>> owned;
        std::vector<GameObject*> roots;
        // Walls: floor and two sides, bodiless colliders, as thick as the game's boundaries.
        const float w = l.width, h = l.wallHeight;
        const Vec2 wallPos[3] = {{0, -kWall / 2}, {-w / 2 - kWall / 2, h / 2}, {w / 2 + kWall / 2, h / 2}};
        const Vec2 wallSize[3] = {{w + 2 * kWall, kWall}, {kWall, h}, {kWall, h}};
        for (int i = 0; i < 3; ++i) {
            auto wall = object("wall", wallPos[i]);
            wall->addComponent<BoxCollider2D>()->size = wallSize[i];
            roots.push_back(wall.get());
            owned.push_back(std::move(wall));
        }
        // The ragdoll: a root with ten parts, joined by hinges with limits, one group.
        auto fig = object("Stick", l.figureLift);
        GameObject* figRaw = fig.get();
        roots.push_back(figRaw);
        owned.push_back(std::move(fig));
        std::vector<GameObject*> parts;
        for (const Part& p : kRagdoll) {
            auto part = object(p.name, p.pos);
            part->setParent(figRaw);
            part->addComponent<Rigidbody2D>();
            if (p.circle) {
                auto* c = part->addComponent<CircleCollider2D>();
                c->radius = p.size.x / 2;
                c->ignoreSiblings = true;
            } else {
                auto* c = part->addComponent<BoxCollider2D>();
                c->size = p.size;
                c->ignoreSiblings = true;
            }
            parts.push_back(part.get());
            owned.push_back(std::move(part));
        }
        for (const Hinge& hg : kHinges) {
            auto* j = parts[size_t(hg.part)]->addComponent<HingeJoint2D>();
            j->connectedBody = parts[size_t(hg.connected)]->getComponent<Rigidbody2D>();
            j->anchor = hg.pivot - kRagdoll[hg.part].pos;
            j->useLimits = true;
            j->lowerAngle = hg.lower;
            j->upperAngle = hg.upper;
        }
        scene().adopt(std::move(owned), roots);

        // The loose items, counted on their own for the heap figure.
        long long before = g_liveBytes.load();
        std::vector<std::unique_ptr<GameObject>> items;
        std::vector<GameObject*> itemRoots;
        items.reserve(l.items.size());
        itemRoots.reserve(l.items.size());
        for (size_t i = 0; i < l.items.size(); ++i) {
            auto it = object(i % 2 ? "ball" : "box", l.items[i]);
            it->addComponent<Rigidbody2D>();
            if (i % 2)
                it->addComponent<CircleCollider2D>()->radius = 0.25f;
            else
                it->addComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
            itemRoots.push_back(it.get());
            items.push_back(std::move(it));
        }
        scene().adopt(std::move(items), itemRoots);
        heapPerBody = l.items.empty() ? 0 : (g_liveBytes.load() - before) / (long long)l.items.size();
    }

    void setPolicy(bool toi) {
        PhysicsWorld* w = PhysicsWorld::of(scene());
        w->setContinuousPolicy(toi ? ContinuousPolicy::Everything : ContinuousPolicy::FastBodies);
        w->setSettleRule(!toi);
    }

    void frame() { physics->physics(scene(), kDt); }

    /// Moving bodies awake now, and loose bodies outside the box.
    void census(const Layout& l, int& awake, int& escapes) {
        awake = escapes = 0;
        for (b2Body* b = PhysicsWorld::of(scene())->world().GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_dynamicBody) continue;
            awake += b->IsAwake();
            escapes += !b->GetJointList() && outside(l, b->GetPosition());
        }
    }
    static bool outside(const Layout& l, b2Vec2 p) {
        return p.y < -0.5f || std::fabs(p.x) > l.width / 2 + 0.5f;
    }
};

// ---- the raw Box2D world, built the same way --------------------------------------------------

struct RawWorld {
    std::unique_ptr<b2World> world;
    bool toi = false;

    void build(const Layout& l) {
        world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        world->SetContinuousPhysics(toi);
        const float w = l.width, h = l.wallHeight;
        const Vec2 wallPos[3] = {{0, -kWall / 2}, {-w / 2 - kWall / 2, h / 2}, {w / 2 + kWall / 2, h / 2}};
        const Vec2 wallSize[3] = {{w + 2 * kWall, kWall}, {kWall, h}, {kWall, h}};
        for (int i = 0; i < 3; ++i) {
            b2BodyDef d;
            d.position.Set(wallPos[i].x, wallPos[i].y);
            b2Body* b = world->CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(wallSize[i].x / 2, wallSize[i].y / 2);
            b2FixtureDef f;
            f.shape = &s;
            f.friction = 0.4f;
            b->CreateFixture(&f);
        }
        std::vector<b2Body*> parts;
        for (const Part& p : kRagdoll) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.angularDamping = 0.05f;
            d.position.Set(p.pos.x + l.figureLift.x, p.pos.y + l.figureLift.y);
            b2Body* b = world->CreateBody(&d);
            b2FixtureDef f;
            f.friction = 0.4f;
            f.density = 1;
            f.filter.groupIndex = -1;
            b2CircleShape c;
            b2PolygonShape s;
            if (p.circle) {
                c.m_radius = p.size.x / 2;
                f.shape = &c;
            } else {
                s.SetAsBox(p.size.x / 2, p.size.y / 2);
                f.shape = &s;
            }
            b->CreateFixture(&f);
            parts.push_back(b);
        }
        for (const Hinge& hg : kHinges) {
            b2RevoluteJointDef j;
            b2Vec2 pivot(hg.pivot.x + l.figureLift.x, hg.pivot.y + l.figureLift.y);
            j.Initialize(parts[size_t(hg.connected)], parts[size_t(hg.part)], pivot);
            j.enableLimit = true;
            j.lowerAngle = hg.lower * kDegToRad;
            j.upperAngle = hg.upper * kDegToRad;
            world->CreateJoint(&j);
        }
        for (size_t i = 0; i < l.items.size(); ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.angularDamping = 0.05f;
            d.position.Set(l.items[i].x, l.items[i].y);
            b2Body* b = world->CreateBody(&d);
            b2FixtureDef f;
            f.friction = 0.4f;
            f.density = 1;
            b2CircleShape c;
            b2PolygonShape s;
            if (i % 2) {
                c.m_radius = 0.25f;
                f.shape = &c;
            } else {
                s.SetAsBox(0.25f, 0.25f);
                f.shape = &s;
            }
            b->CreateFixture(&f);
        }
    }

    void frame() { world->Step(kDt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations); }

    void census(const Layout& l, int& awake, int& escapes) {
        awake = escapes = 0;
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_dynamicBody) continue;
            awake += b->IsAwake();
            escapes += !b->GetJointList() && EngineWorld::outside(l, b->GetPosition());
        }
    }
};

// ---- the drop, timed frame by frame -------------------------------------------------------------

struct Times {
    std::vector<double> engine, raw; // ms per frame
};
struct DropRun {
    Times falling, resting;
    long long heapPerBody = 0;
    double allocsPerRestFrame = 0;
    int awakeEngine = 0, awakeRaw = 0, escapesEngine = 0, escapesRaw = 0, bodies = 0;
    uint64_t swept = 0;
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(std::ceil(q * double(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}
double median(const std::vector<double>& v) {
    return percentile(v, 0.5);
}

template <class F> double timeMs(F&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

constexpr int kFallingFrames = 240, kSettleFrames = 600, kRestFrames = 300;

// Keyed by (N, 1 for Box2D's time of impact everywhere).
std::map<std::pair<int, int>, DropRun>& runs() {
    static std::map<std::pair<int, int>, DropRun> r;
    return r;
}
// The 1000-body world is kept for the query benchmark.
std::unique_ptr<EngineWorld> g_queryEngine;
std::unique_ptr<RawWorld> g_queryRaw;

const DropRun& runDrop(int n, int toi = 0) {
    auto it = runs().find({n, toi});
    if (it != runs().end()) return it->second;
    DropRun& r = runs()[{n, toi}];
    Layout l = layoutFor(n);
    auto eng = std::make_unique<EngineWorld>();
    eng->build(l);
    eng->setPolicy(toi != 0);
    r.heapPerBody = eng->heapPerBody;
    auto raw = std::make_unique<RawWorld>();
    raw->toi = toi != 0;
    raw->build(l);
    // Reserved, so that the only allocations counted in the timed frames are the engine's.
    for (Times* t : {&r.falling, &r.resting}) {
        t->engine.reserve(kFallingFrames + kRestFrames);
        t->raw.reserve(kFallingFrames + kRestFrames);
    }
    for (int f = 0; f < kFallingFrames; ++f) {
        r.falling.engine.push_back(timeMs([&] { eng->frame(); }));
        r.falling.raw.push_back(timeMs([&] { raw->frame(); }));
    }
    for (int f = 0; f < kSettleFrames; ++f) {
        eng->frame();
        raw->frame();
    }
    long long allocs = 0;
    for (int f = 0; f < kRestFrames; ++f) {
        long long a0 = g_allocCount.load();
        r.resting.engine.push_back(timeMs([&] { eng->frame(); }));
        allocs += g_allocCount.load() - a0;
        r.resting.raw.push_back(timeMs([&] { raw->frame(); }));
    }
    r.allocsPerRestFrame = double(allocs) / kRestFrames;
    eng->census(l, r.awakeEngine, r.escapesEngine);
    raw->census(l, r.awakeRaw, r.escapesRaw);
    r.bodies = n + 10;
    r.swept = PhysicsWorld::of(eng->scene())->sweptCount();
    if (n == 1000 && toi == 0) {
        g_queryEngine = std::move(eng);
        g_queryRaw = std::move(raw);
    }
    return r;
}

void report(benchmark::State& st, const DropRun& r, const Times& t) {
    st.counters["awake_engine"] = r.awakeEngine;
    st.counters["awake_raw"] = r.awakeRaw;
    st.counters["escapes_engine"] = r.escapesEngine;
    st.counters["escapes_raw"] = r.escapesRaw;
    st.counters["swept"] = double(r.swept);
    double em = median(t.engine), ep = percentile(t.engine, 0.95);
    double rm = median(t.raw), rp = percentile(t.raw, 0.95);
    st.counters["engine_med_ms"] = em;
    st.counters["engine_p95_ms"] = ep;
    st.counters["raw_med_ms"] = rm;
    st.counters["raw_p95_ms"] = rp;
    st.counters["ratio_med"] = rm > 0 ? em / rm : 0;
    st.counters["ratio_p95"] = rp > 0 ? ep / rp : 0;
}

void BM_DropFalling(benchmark::State& st) {
    const DropRun& r = runDrop(int(st.range(0)), int(st.range(1)));
    for (auto _ : st)
        st.SetIterationTime(median(r.falling.engine) / 1000.0);
    report(st, r, r.falling);
}
BENCHMARK(BM_DropFalling)
    ->ArgNames({"n", "toi"})
    ->ArgsProduct({{100, 1000, 2000, 5000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DropResting(benchmark::State& st) {
    const DropRun& r = runDrop(int(st.range(0)), int(st.range(1)));
    for (auto _ : st)
        st.SetIterationTime(median(r.resting.engine) / 1000.0);
    report(st, r, r.resting);
    st.counters["heap_B_per_body"] = double(r.heapPerBody);
    st.counters["allocs_per_frame"] = r.allocsPerRestFrame;
}
BENCHMARK(BM_DropResting)
    ->ArgNames({"n", "toi"})
    ->ArgsProduct({{100, 1000, 2000, 5000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

Vec2 pileCentre() {
    return {0, 1.5f};
}

void BM_OverlapCircleRadius7Among1000(benchmark::State& st) {
    runDrop(1000);
    Scene& scene = g_queryEngine->scene();
    size_t hits = 0;
    for (auto _ : st) {
        auto found = overlapCircleAll(scene, pileCentre(), 7.0f);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    st.counters["hits"] = double(hits);
}
BENCHMARK(BM_OverlapCircleRadius7Among1000)->Unit(benchmark::kMicrosecond);

void BM_RawCircleQueryRadius7Among1000(benchmark::State& st) {
    runDrop(1000);
    b2World& w = *g_queryRaw->world;
    struct Cb : b2QueryCallback {
        b2CircleShape circle;
        b2Transform id;
        std::vector<b2Fixture*> out;
        bool ReportFixture(b2Fixture* f) override {
            if (b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), id))
                out.push_back(f);
            return true;
        }
    } cb;
    cb.circle.m_p.Set(pileCentre().x, pileCentre().y);
    cb.circle.m_radius = 7;
    cb.id.SetIdentity();
    b2AABB box;
    box.lowerBound.Set(pileCentre().x - 7, pileCentre().y - 7);
    box.upperBound.Set(pileCentre().x + 7, pileCentre().y + 7);
    for (auto _ : st) {
        cb.out.clear();
        w.QueryAABB(&cb, box);
        benchmark::DoNotOptimize(cb.out.data());
    }
    st.counters["hits"] = double(cb.out.size());
}
BENCHMARK(BM_RawCircleQueryRadius7Among1000)->Unit(benchmark::kMicrosecond);

void printRatios() {
    std::printf(
        "\nengine / raw Box2D, physics frame (ms: median / p95); awake and escaped bodies at the end\n");
    std::printf("%6s %-5s | %-18s %-18s %5s | %-18s %-18s %5s | %-11s %-7s %s\n", "N", "ccd",
                "falling engine", "falling raw", "ratio", "resting engine", "resting raw", "ratio",
                "awake e/raw", "escapes", "swept");
    for (auto& [key, r] : runs()) {
        auto cell = [](const std::vector<double>& v) {
            static char buf[4][64];
            static int k = 0;
            char* b = buf[k++ % 4];
            std::snprintf(b, 64, "%.3f / %.3f", median(v), percentile(v, 0.95));
            return b;
        };
        double fr = median(r.falling.engine) / median(r.falling.raw);
        double rr = median(r.resting.engine) / median(r.resting.raw);
        char awake[32], esc[32];
        std::snprintf(awake, sizeof awake, "%d/%d", r.awakeEngine, r.awakeRaw);
        std::snprintf(esc, sizeof esc, "%d/%d", r.escapesEngine, r.escapesRaw);
        std::printf("%6d %-5s | %-18s %-18s %5.2f | %-18s %-18s %5.2f | %-11s %-7s %llu\n", key.first,
                    key.second ? "toi" : "fast", cell(r.falling.engine), cell(r.falling.raw), fr,
                    cell(r.resting.engine), cell(r.resting.raw), rr, awake, esc, (unsigned long long)r.swept);
    }
    std::printf("heap per loose body (ours, beyond Box2D's pool):");
    for (auto& [key, r] : runs())
        if (!key.second) std::printf(" N=%d: %lld B", key.first, r.heapPerBody);
    std::printf("\nheap allocations per physics frame at rest:");
    for (auto& [key, r] : runs())
        std::printf(" N=%d %s: %.2f", key.first, key.second ? "toi" : "fast", r.allocsPerRestFrame);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    g_queryEngine.reset();
    g_queryRaw.reset();
    return 0;
}
