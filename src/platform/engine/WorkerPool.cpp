/*
 * Runs jobs in the order submitted on threads that start with the first job. submit() queues under
 * the mutex, and each worker takes from the front and runs the job unlocked, passing a shared stop
 * token. shutdown() discards waiting jobs, then joins the workers.
 */
#include "platform/engine/WorkerPool.h"

#include <algorithm>
#include <cassert>

namespace sb {

// A count of 0 or less becomes 1, so a queued job has a thread to run it.
WorkerPool::WorkerPool(int threads) : threads_(std::max(1, threads)) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

bool WorkerPool::submit(Job job) {
    if (!job) return false;
    {
        std::unique_lock lock(mutex_);
        if (stopping_) {
            lock.unlock();
            job = nullptr; // its captures go outside the lock
            return false;
        }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A page without threads runs the job here; its result still arrives through the queue.
        lock.unlock();
        job(stop_.get_token());
        return true;
#else
        jobs_.push_back(std::move(job));
        if (workers_.empty())
            for (int i = 0; i < threads_; ++i)
                workers_.emplace_back([this] { work(); });
#endif
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::shutdown() {
    // Declared outside the locked block, so the dropped jobs' captures are destroyed after the
    // mutex is released.
    std::deque<Job> dropped;
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
        dropped.swap(jobs_);
        workers.swap(workers_);
    }
#ifndef NDEBUG
    for (auto& w : workers)
        assert(w.get_id() != std::this_thread::get_id() && "a job cannot stop its own pool");
#endif
    // Running jobs end early only if they check the token; join() waits for them either way.
    stop_.request_stop();
    wake_.notify_all();
    for (auto& w : workers)
        w.join();
}

size_t WorkerPool::queued() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void WorkerPool::work() {
    const std::stop_token stop = stop_.get_token();
    for (;;) {
        // Scoped to one pass, so a finished job's captures are freed before the next wait.
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(stop);
    }
}

} // namespace sb
