/*
 * Runs submitted jobs on a fixed set of threads, which sleep on ready_ until TrySubmit queues a
 * job or Stop ends them.
 */
#include "server/WorkPool.h"

WorkPool::WorkPool(size_t threads, size_t waiting) : capacity_(threads + waiting) {
    for (size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() { Stop(); }

bool WorkPool::TrySubmit(std::function<void()> job, std::function<void()> then) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With 2 threads and room for 3 waiting, the sixth unfinished job is refused.
    if (stopping_ || taken_ >= capacity_) return false;
    ++taken_;
    jobs_.push_back({std::move(job), std::move(then)});
    ready_.notify_one();
    return true;
}

void WorkPool::Stop() {
    std::lock_guard<std::mutex> stopping(stopMutex_);
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    ready_.notify_all();
    // A job must not call Stop, as its thread would join itself.
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    workers_.clear();
}

void WorkPool::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // An exception leaving the job would end the process, so jobs must catch their own.
        job.work();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --taken_;
        }
        if (job.then) job.then();
    }
}
