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

    bool TrySubmit(std::function<void()> job);
    void Stop();

private:
    void Work();

    std::mutex                        stopMutex_;  // held through Stop: a second caller waits for the first
    std::mutex                        mutex_;
    std::condition_variable           ready_;
    std::deque<std::function<void()>> jobs_;
    size_t                            capacity_;  // workers + waiting
    size_t                            taken_ = 0; // jobs waiting or running
    bool                              stopping_ = false;
    std::vector<std::thread>          workers_;
};
