// The hand-off to the main thread and the worker pool: order, owners, the drain point in the frame,
// and shutting down with work still under way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/WorkerPool.h"

namespace {

TEST(MainThreadQueueTest, ItemsFromManyThreadsRunOnTheMainThreadEachThreadInItsOrder) {
    sb::MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 300;
    std::vector<std::vector<int>> seen(kThreads);
    bool allOnMain = true;
    std::atomic<bool> offMainSaysSo{true};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            if (queue.onMainThread()) offMainSaysSo = false;
            for (int i = 0; i < kEach; ++i)
                queue.post([&, t, i] {
                    allOnMain = allOnMain && queue.onMainThread();
                    seen[size_t(t)].push_back(i);
                });
        });
    // Drained while the posters are still at it, as the frame loop does.
    size_t ran = 0;
    while (ran < size_t(kThreads * kEach))
        ran += queue.drain();
    for (auto& p : posters)
        p.join();
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(offMainSaysSo);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[size_t(t)].size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[size_t(t)][size_t(i)], i) << "thread " << t;
    }
}

TEST(MainThreadQueueTest, AnItemPostedWhileDrainingWaitsForTheNextDrain) {
    sb::MainThreadQueue queue;
    std::vector<std::string> log;
    // Posting again from inside an item must not keep one drain going for ever.
    std::function<void()> again = [&] {
        log.push_back("run");
        queue.post(again);
    };
    queue.post(again);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(log.size(), 2u);

    queue.close(); // drops the pending one, and anything later
    queue.post([&] { log.push_back("late"); });
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(log.size(), 2u);
}

// Posts from its per-frame step and from a routine, and notes when things run.
struct Poster : sb::Component {
    std::vector<std::string>* log = nullptr;
    void update(float) override {
        if (!log) return;
        int f = int(scene().frame());
        log->push_back("update " + std::to_string(f));
        engine().mainThread().post([this, f] { log->push_back("posted in update " + std::to_string(f)); },
                                   this);
    }
    sb::Routine later() {
        co_await sb::nextFrame();
        log->push_back("routine");
        engine().mainThread().post([this] { log->push_back("posted in routine"); }, this);
    }
};

class EngineThreadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sb::EngineOptions o;
        o.settingsPath = ":memory:";
        o.assetsDir = STICKBOX_ASSETS_DIR;
        engine = std::make_unique<sb::Engine>(o);
        sb::registerCoreComponents(engine->registry());
        engine->registry().add<Poster>("ThreadsPoster");
        auto dir =
            std::filesystem::temp_directory_path() / ("stickbox-threads-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string file = (dir / "empty.json").string();
        FILE* fp = std::fopen(file.c_str(), "w");
        std::fputs(R"({"objects": []})", fp);
        std::fclose(fp);
        ASSERT_TRUE(engine->loadSceneFile(file));
    }
    void frame() { engine->runFrame(1.0f / 60.0f); }
    std::unique_ptr<sb::Engine> engine;
};

TEST_F(EngineThreadsTest, PostedWorkRunsAtTheStartOfTheNextFrameNeverInsideAStep) {
    std::vector<std::string> log;
    auto* p = engine->scene()->createObject("P")->addComponent<Poster>();
    p->log = &log;
    frame();
    p->startRoutine(p->later());
    frame();
    frame();
    const std::vector<std::string> expected = {
        "update 1",
        "posted in update 1", // frame 2 begins with what frame 1 posted, before its routines
        "routine",
        "update 2",
        "posted in routine",
        "posted in update 2",
        "update 3",
    };
    EXPECT_EQ(log, expected);

    // A paused engine still takes its posted work (an ad closing must be able to resume play).
    engine->setPaused(true);
    bool ran = false;
    engine->mainThread().post([&] { ran = true; });
    frame();
    EXPECT_TRUE(ran);
}

TEST_F(EngineThreadsTest, WorkWhoseOwnerIsGoneIsDropped) {
    sb::Scene& scene = *engine->scene();
    // Owners as a download takes them when it starts.
    sb::GameObject* object = scene.createObject("A");
    auto* component = scene.createObject("B")->addComponent<Poster>();
    sb::PostOwner objectOwner = object, componentOwner = component;
    sb::PostOwner keptOwner = scene.createObject("Kept");
    scene.destroy(object);
    scene.destroy(component);
    frame(); // destroyed at the end of this frame
    // A new object may take a freed slot; the handle's generation still tells them apart.
    sb::PostOwner freshOwner = scene.createObject("Fresh");

    // The answers arrive afterwards.
    std::vector<std::string> ran;
    engine->mainThread().post([&] { ran.push_back("object"); }, objectOwner);
    engine->mainThread().post([&] { ran.push_back("component"); }, componentOwner);
    engine->mainThread().post([&] { ran.push_back("kept"); }, keptOwner);
    engine->mainThread().post([&] { ran.push_back("fresh"); }, freshOwner);
    engine->mainThread().post([&] { ran.push_back("nobody's"); });
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept", "fresh", "nobody's"}));
}

TEST(WorkerPoolTest, JobsRunOffTheMainThreadAndTheirResultsComeBackInOrder) {
    sb::MainThreadQueue queue;
    sb::WorkerPool pool(1);
    std::vector<int> order;
    std::atomic<int> onMain{0};
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(pool.submit([&, i](std::stop_token) {
            if (queue.onMainThread()) ++onMain;
            queue.post([&, i] { order.push_back(i); });
        }));
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (order.size() < 20 && std::chrono::steady_clock::now() < giveUp) {
        queue.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pool.shutdown();
    EXPECT_EQ(onMain, 0);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[size_t(i)], i);
}

TEST(WorkerPoolTest, ShutdownStopsTheRunningJobDropsTheQueuedOnesAndTakesNoMore) {
    sb::WorkerPool pool(1);
    std::atomic<bool> started{false}, sawStop{false};
    ASSERT_TRUE(pool.submit([&](std::stop_token stop) {
        started = true;
        while (!stop.stop_requested()) // until the pool stops
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = stop.stop_requested();
    }));
    auto held = std::make_shared<int>(0); // what the queued jobs capture
    std::atomic<int> queuedRan{0};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(pool.submit([held, &queuedRan](std::stop_token) { ++queuedRan; }));
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!started && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(started);
    EXPECT_EQ(pool.queued(), 5u);

    pool.shutdown();
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(queuedRan, 0);
    EXPECT_EQ(held.use_count(), 1); // the dropped jobs are gone, captures and all
    EXPECT_FALSE(pool.submit([held, &queuedRan](std::stop_token) { ++queuedRan; }));
    EXPECT_EQ(held.use_count(), 1);
    pool.shutdown(); // again: nothing to do
    EXPECT_EQ(queuedRan, 0);
}

TEST_F(EngineThreadsTest, AnEngineGoingAwayWithAJobUnderWayCallsNoHandler) {
    auto* owner = engine->scene()->createObject("Owner")->addComponent<Poster>();
    auto handled = std::make_shared<std::atomic<bool>>(false);
    auto jobEnded = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::atomic<bool>>(false);
    sb::MainThreadQueue& queue = engine->mainThread();
    sb::PostOwner who = owner;
    engine->workers().submit([&queue, who, handled, jobEnded, started](std::stop_token stop) {
        *started = true;
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The result is posted as the engine shuts down; it must never run.
        queue.post([handled] { *handled = true; }, who);
        *jobEnded = true;
    });
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!*started && std::chrono::steady_clock::now() < giveUp)
        frame();
    engine.reset();
    EXPECT_TRUE(*jobEnded); // the engine waited for it
    EXPECT_FALSE(*handled);
}

} // namespace
