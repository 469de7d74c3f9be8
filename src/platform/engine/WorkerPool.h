#pragma once
// A few threads for blocking work (decoding a downloaded picture, say), so the frame loop never
// waits for it. A job hands its result back by posting to the main-thread queue; it never touches
// scene objects itself.
//
//   engine.workers().submit([&queue = engine.mainThread(), owner = PostOwner(this)](std::stop_token stop) {
//       Result r = slowWork(stop);
//       queue.post([r] { use(r); }, owner);
//   });
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/StopToken.h"

namespace sb {

class WorkerPool {
  public:
    using Job = std::function<void(std::stop_token)>;

    /// `threads` workers (at least 1), started on the first submit, so an engine that never needs
    /// one costs no thread.
    explicit WorkerPool(int threads = 2);
    /// Shuts down (see shutdown()).
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Any thread. Queues `job`; jobs start in the order submitted, as workers come free. The stop
    /// token is set when the pool shuts down: a long job checks it and returns early. A job must
    /// not throw. False, with the job dropped unrun, once shutdown has begun.
    bool submit(Job job);

    /// Not from a job. Stops taking jobs, drops the queued ones that have not started (their
    /// captures are destroyed here), sets every stop token and waits until the running jobs have
    /// returned. Nothing of the pool runs afterwards. Idempotent.
    void shutdown();

    /// Any thread: jobs queued and not started.
    size_t queued() const;
    int threadCount() const { return threads_; }

  private:
    void work();

    const int threads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> workers_;
    std::stop_source stop_;
    bool stopping_ = false;
};

} // namespace sb
