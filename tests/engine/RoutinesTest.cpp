// Timed routines: waits, chains, ending with their component or its object's run, their place in
// the frame, and frames reused per engine without allocating per resume.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/engine/Log.h"

#include "EngineFixture.h"

// The counting allocator frees what it got from malloc; the compiler cannot see that they pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

using namespace sb;
using namespace sbtest;

namespace {
std::atomic<long> g_allocations{0};
bool g_counting = false;
} // namespace

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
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
struct Timer : Component {
    std::vector<uint64_t> marks; // frames at which a routine resumed
    int passes = 0;
    bool flag = false;
    Routine waitTwice() {
        co_await wait(0.2f);
        marks.push_back(scene().frame());
        co_await nextFrame();
        marks.push_back(scene().frame());
        co_await waitUntil([this] { return flag; });
        marks.push_back(scene().frame());
    }
    // A periodic chain: each pass starts the next and ends.
    Routine pass() {
        co_await wait(0.5f);
        ++passes;
        startRoutine(pass());
    }
    Routine forever() {
        for (;;) {
            co_await nextFrame();
            ++passes;
        }
    }
    // Counts its resumes where a destroyed component cannot take the count with it.
    Routine countInto(std::shared_ptr<int> steps) {
        for (;;) {
            co_await nextFrame();
            ++*steps;
        }
    }
};
} // namespace

TEST_F(EngineTest, RoutinesResumeAtTheirTimes) {
    engine->registry().add<Timer>("Timer");
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "t", "components": [{"type": "Timer"}]}]})"));
    auto* t = scene().findByPath("t")->getComponent<Timer>();
    frames(1); // frame 1, time 1/60
    t->startRoutine(t->waitTwice());
    frames(11);
    EXPECT_TRUE(t->marks.empty()); // 11 frames = 0.183 s
    frames(1);
    ASSERT_EQ(t->marks.size(), 1u); // 0.2 s after the start: frame 13
    EXPECT_EQ(t->marks[0], 13u);
    frames(1);
    ASSERT_EQ(t->marks.size(), 2u);
    EXPECT_EQ(t->marks[1], 14u);
    frames(3);
    EXPECT_EQ(t->marks.size(), 2u);
    t->flag = true;
    frames(1);
    ASSERT_EQ(t->marks.size(), 3u);
    EXPECT_EQ(scene().routines().pending(), 0u);
}

TEST_F(EngineTest, ChainsRunAndEndWithTheirObject) {
    engine->registry().add<Timer>("Timer");
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "t", "components": [{"type": "Timer"}]}]})"));
    GameObject* o = scene().findByPath("t");
    auto* t = o->getComponent<Timer>();
    t->startRoutine(t->pass());
    frames(60 * 3);
    EXPECT_EQ(t->passes, 6);
    EXPECT_EQ(scene().routines().pending(), 1u);
    scene().destroy(o);
    frames(1);
    frames(60);
    EXPECT_EQ(scene().routines().pending(), 0u);
}

TEST_F(EngineTest, RoutineOfDestroyedObjectNeverResumes) {
    engine->registry().add<Timer>("Timer");
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "t", "components": [{"type": "Timer"}]}]})"));
    GameObject* o = scene().findByPath("t");
    auto* t = o->getComponent<Timer>();
    auto steps = std::make_shared<int>(0); // outlives the component
    t->startRoutine(t->countInto(steps));
    frames(3);
    ASSERT_EQ(*steps, 3);
    Ref<Timer> ref = t;
    scene().destroy(o); // from the request on, not even the frame that destroys it resumes them
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(*steps, 3);
    EXPECT_EQ(scene().routines().pending(), 0u);
    frames(5);
    EXPECT_EQ(*steps, 3);
}

// A routine belongs to the component that started it: destroying that component alone ends it, and
// the routines of the object's other components go on.
TEST_F(EngineTest, RoutineEndsWithItsComponent) {
    engine->registry().add<Timer>("Timer");
    ASSERT_TRUE(
        loadText(R"({"objects": [{"name": "t", "components": [{"type": "Timer"}, {"type": "Timer"}]}]})"));
    GameObject* o = scene().findByPath("t");
    auto timers = o->getComponents<Timer>();
    auto gone = std::make_shared<int>(0), kept = std::make_shared<int>(0);
    timers[0]->startRoutine(timers[0]->countInto(gone));
    timers[0]->startRoutine(timers[0]->forever()); // writes into the component: ASan would see a resume
    timers[1]->startRoutine(timers[1]->countInto(kept));
    frames(2);
    scene().destroy(timers[0]);
    frames(1);
    ASSERT_EQ(o->getComponents<Timer>().size(), 1u);
    EXPECT_EQ(*gone, 3);
    frames(3);
    EXPECT_EQ(*gone, 3);
    EXPECT_EQ(*kept, 6);
    EXPECT_EQ(scene().routines().pending(), 1u);
}

// Deactivating the object (or a parent) ends its routines as its per-frame steps stop; showing it
// again does not bring them back. Disabling the component alone stops its steps, not its routines.
TEST_F(EngineTest, DeactivationEndsRoutines) {
    engine->registry().add<Timer>("Timer");
    struct Case {
        const char* name;
        void (*hide)(GameObject& parent, GameObject& child, Timer& t);
        void (*show)(GameObject& parent, GameObject& child, Timer& t);
        int stepsAfter; // of 3 frames before and 3 while hidden
    };
    const Case cases[] = {
        {"object", [](GameObject&, GameObject& c, Timer&) { c.setActive(false); },
         [](GameObject&, GameObject& c, Timer&) { c.setActive(true); }, 3},
        {"parent", [](GameObject& p, GameObject&, Timer&) { p.setActive(false); },
         [](GameObject& p, GameObject&, Timer&) { p.setActive(true); }, 3},
        {"component only", [](GameObject&, GameObject&, Timer& t) { t.setEnabled(false); },
         [](GameObject&, GameObject&, Timer& t) { t.setEnabled(true); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadText(R"({"objects": [{"name": "p", "children": [
            {"name": "c", "components": [{"type": "Timer"}]}]}]})"));
        GameObject* parent = scene().findByPath("p");
        GameObject* child = scene().findByPath("p/c");
        auto* t = child->getComponent<Timer>();
        auto steps = std::make_shared<int>(0);
        t->startRoutine(t->countInto(steps));
        frames(3);
        c.hide(*parent, *child, *t);
        frames(3);
        c.show(*parent, *child, *t);
        EXPECT_EQ(*steps, c.stepsAfter);
        frames(2);
        EXPECT_EQ(*steps, c.stepsAfter == 3 ? 3 : 8);
    }
}

namespace {
// Ends its own run from inside a routine, in its first part or after a wait.
struct SelfHider : Component {
    std::shared_ptr<int> after = std::make_shared<int>(0);
    Routine hideAt(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await nextFrame();
        gameObject().setActive(false);
        ++*after; // the rest of this pass still runs
        co_await nextFrame();
        ++*after;
    }
};
} // namespace

TEST_F(EngineTest, RoutineThatHidesItsObjectEndsAtItsNextWait) {
    engine->registry().add<SelfHider>("SelfHider");
    for (int at : {0, 2}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(loadText(R"({"objects": [{"name": "h", "components": [{"type": "SelfHider"}]}]})"));
        GameObject* o = scene().findByPath("h");
        auto* h = o->getComponent<SelfHider>();
        h->startRoutine(h->hideAt(at));
        frames(4);
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(*h->after, 1);
        EXPECT_EQ(scene().routines().pending(), 0u);
    }
}

TEST_F(EngineTest, RoutineIsNotStartedOnAnInactiveObject) {
    engine->registry().add<Timer>("Timer");
    ASSERT_TRUE(
        loadText(R"({"objects": [{"name": "t", "active": false, "components": [{"type": "Timer"}]}]})"));
    GameObject* o = scene().findByPath("t", false);
    auto* t = o->getComponent<Timer>();
    auto steps = std::make_shared<int>(0);
    LogCapture log(engine->log());
    t->startRoutine(t->countInto(steps));
    EXPECT_TRUE(log.contains("routine not started: t is inactive")) << log.text();
    o->setActive(true);
    frames(2);
    EXPECT_EQ(*steps, 0);
    EXPECT_EQ(scene().routines().pending(), 0u);
}

namespace {
// A tap handled in the per-frame step, with a cool-down routine like the figure's.
struct CoolDown : Component {
    bool ready = true;
    bool tap = false;
    int accepted = 0;
    void update(float) override {
        if (!tap) return;
        tap = false;
        if (!ready) return;
        ++accepted;
        ready = false;
        startRoutine(WaitAndReady());
    }
    Routine WaitAndReady() {
        co_await wait(0.2f);
        ready = true;
    }
};
} // namespace

// Routines resume before the frame's steps: a 0.2 s cool-down started by a tap is over 12 frames
// (12 × 1/60 s, summed from float frame times) later, so a tap on that frame counts.
TEST_F(EngineTest, CoolDownEndingOnAFrameIsOverOnThatFrame) {
    engine->registry().add<CoolDown>("CoolDown");
    for (int gap : {11, 12, 13}) {
        SCOPED_TRACE(gap);
        ASSERT_TRUE(loadText(R"({"objects": [{"name": "b", "components": [{"type": "CoolDown"}]}]})"));
        auto* b = scene().findByPath("b")->getComponent<CoolDown>();
        frames(30); // a scene clock that is not a round number
        b->tap = true;
        frames(gap);
        b->tap = true;
        frames(1);
        EXPECT_EQ(b->accepted, gap >= 12 ? 2 : 1);
    }
}

namespace {
// Stands for the animation step: notes what it sees after the per-frame steps of each frame.
struct AfterUpdateProbe : Subsystem {
    const int* watched = nullptr;
    std::vector<int> seen;
    void afterUpdate(Scene&, float) override { seen.push_back(*watched); }
};
struct Setter : Component {
    int value = 0;
    Routine setLater() {
        co_await nextFrame();
        value = 1;
        co_await wait(0.1f);
        value = 2;
    }
};
} // namespace

TEST_F(EngineTest, FrameShowsWhatItsRoutinesSet) {
    engine->registry().add<Setter>("Setter");
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "s", "components": [{"type": "Setter"}]}]})"));
    auto* s = scene().findByPath("s")->getComponent<Setter>();
    auto probe = std::make_unique<AfterUpdateProbe>();
    AfterUpdateProbe* p = probe.get();
    p->watched = &s->value;
    engine->addSubsystem(std::move(probe));
    s->startRoutine(s->setLater());
    frames(8);
    EXPECT_EQ(p->seen, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2}));
}

TEST_F(EngineTest, SteadyRoutinesDoNotAllocate) {
    if (!kRoutinePoolEnabled) GTEST_SKIP() << "sanitizer builds give each routine frame its own block";
    engine->registry().add<Timer>("Timer");
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "t", "components": [{"type": "Timer"}]}]})"));
    auto* t = scene().findByPath("t")->getComponent<Timer>();
    for (int i = 0; i < 200; ++i)
        t->startRoutine(t->forever());
    t->startRoutine(t->pass());
    frames(120); // warm up: frame pools and vectors reach their size
    g_allocations = 0;
    g_counting = true;
    frames(120);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(t->passes, 200 * 200);
}

// Each engine keeps its own frames: what one frees, the other never hands out.
TEST_F(EngineTest, EnginesShareNoRoutineFrames) {
    if (!kRoutinePoolEnabled) GTEST_SKIP() << "sanitizer builds keep no frames";
    engine->registry().add<Timer>("Timer");
    const char* text = R"({"objects": [{"name": "t", "components": [{"type": "Timer"}]}]})";
    ASSERT_TRUE(loadText(text));
    auto* t = scene().findByPath("t")->getComponent<Timer>();
    t->startRoutine(t->pass());
    frames(60); // the chain's first pass ends and frees its frame
    size_t kept = engine->routinePool().cachedBlocks();
    ASSERT_GT(kept, 0u);

    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = settingsFile + "-second";
    auto second = std::make_unique<Engine>(o);
    second->registry().add<Timer>("Timer"); // each engine has its own registry
    ASSERT_TRUE(second->loadSceneFile(writeTemp("second.json", text)));
    auto* u = second->scene()->findByPath("t")->getComponent<Timer>();
    u->startRoutine(u->pass());
    for (int i = 0; i < 60; ++i)
        second->runFrame(1.0f / 60.0f);
    EXPECT_EQ(u->passes, 2);
    EXPECT_EQ(engine->routinePool().cachedBlocks(), kept);
    EXPECT_GT(second->routinePool().cachedBlocks(), 0u);
    second.reset();
    for (const char* ext : {"", "-wal", "-shm", ".lock"})
        std::filesystem::remove(settingsFile + "-second" + ext);
    frames(30); // the first engine's chain goes on with its own frames
    EXPECT_EQ(t->passes, 3);
}
