#pragma once

#include <netinet/in.h>

namespace testing_support {

// A TCP port on 127.0.0.1 that listens and never accepts or reads: the kernel completes connections
// from the backlog (of `backlog` entries), and what a client sends there is never answered. A
// backlog of 0 that Fill() has filled makes further connects stall instead.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&)            = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool ok() const { return port_ != 0; }
    int  Port() const { return port_; }
    // Queues `count` connections of its own (at most 4), so the backlog is full.
    void Fill(int count);

private:
    int         fd_   = -1;
    int         port_ = 0;
    sockaddr_in address_{};
    int         fillers_[4] = {-1, -1, -1, -1};
};

}  // namespace testing_support
