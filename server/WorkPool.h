#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The threads that run the store's work, off the network threads: `threads` workers and room for
// `waiting` jobs behind them. TrySubmit refuses at once when both are taken, so a slow database makes
// the server answer 503 instead of piling up requests. Stop runs no further job and joins the workers
// (a job under way finishes first); jobs still waiting are dropped.
class WorkPool {
public:
    WorkPool(size_t threads, size_t waiting);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // `then` runs on the same thread once the job's place is free again (to answer, so a client that
    // sends its next request on the answer finds the place it left).
    bool TrySubmit(std::function<void()> job, std::function<void()> then = nullptr);
    void Stop();

private:
    void Work();

    std::mutex                        stopMutex_;  // held through Stop: a second caller waits for the first
    std::mutex                        mutex_;
    std::condition_variable           ready_;
    struct Job {
        std::function<void()> work, then;
    };
    std::deque<Job>                   jobs_;
    size_t                            capacity_;  // workers + waiting
    size_t                            taken_ = 0; // jobs waiting or running
    bool                              stopping_ = false;
    std::vector<std::thread>          workers_;
};
