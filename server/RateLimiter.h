#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets per key (a client id, an address): each key may spend `perMinute` requests at once
// and earns them back at that rate. The table holds at most `maxKeys` keys: when full, buckets that
// have refilled are forgotten, and if none has, new keys share one overflow bucket, so a sender
// inventing keys cannot grow memory or escape the limit. A rate of 0 lets everything through.
// Safe from any thread; `now` is in seconds on any steady clock.
class RateLimiter {
public:
    static constexpr size_t kDefaultMaxKeys = 100000;

    explicit RateLimiter(double perMinute, size_t maxKeys = kDefaultMaxKeys);

    bool   Allow(const std::string& key, double now);
    size_t Keys() const;

private:
    struct Bucket {
        double tokens = 0;
        double last = 0;
    };
    bool Spend(Bucket& bucket, double now) const;
    void ForgetFull(double now);

    double                                  perMinute_;
    size_t                                  maxKeys_;
    mutable std::mutex                      mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Bucket                                  overflow_;
    bool                                    overflowStarted_ = false;
};
