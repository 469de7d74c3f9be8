// The worker pool of a page without threads: a job runs in place, when submitted, and its result
// still comes back through the main-thread queue at the next drain; a stopped pool takes no more.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/WorkerPool.h"

namespace {

TEST(InPlaceJobs, RunWhenSubmittedAndTheirResultsWaitForTheDrain) {
    sb::MainThreadQueue queue;
    sb::WorkerPool pool(2);
    std::vector<int> ran, results;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(pool.submit([&, i](std::stop_token stop) {
            EXPECT_FALSE(stop.stop_requested());
            ran.push_back(i);
            queue.post([&, i] { results.push_back(i); });
        }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pool.queued(), 0u);
    EXPECT_TRUE(results.empty());
    queue.drain();
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2, 3, 4}));

    pool.shutdown();
    auto held = std::make_shared<int>(0);
    EXPECT_FALSE(pool.submit([held](std::stop_token) { ++*held; }));
    EXPECT_EQ(*held, 0);
    EXPECT_EQ(held.use_count(), 1); // the refused job is gone, captures and all
}

} // namespace
