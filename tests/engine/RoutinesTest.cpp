// Timed routines: waits, chains, ending with the owner, and no allocation per resume.
#include <atomic>
#include <cstdlib>
#include <new>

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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    t->startRoutine(t->forever());
    frames(3);
    int before = t->passes;
    Ref<Timer> ref = t;
    scene().destroy(o); // destruction at the end of this frame: no resume in it
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(before, 3);
}

TEST_F(EngineTest, SteadyRoutinesDoNotAllocate) {
    engine->registry().add<Timer>("Timer");
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "t", "components": [{"type": "Timer"}]}]})"));
    auto* t = scene().findByPath("t")->getComponent<Timer>();
    for (int i = 0; i < 200; ++i) t->startRoutine(t->forever());
    t->startRoutine(t->pass());
    frames(120); // warm up: frame pools and vectors reach their size
    g_allocations = 0;
    g_counting = true;
    frames(120);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(t->passes, 200 * 200);
}
