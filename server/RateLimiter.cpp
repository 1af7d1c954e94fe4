/*
 * Decides whether a key may make one more request. Allow finds or creates the key's bucket, and
 * Spend refills it for the time passed before taking a token, so no background work is needed.
 * Neither Spend nor ForgetFull locks; they rely on Allow holding mutex_.
 */
#include "server/RateLimiter.h"

#include <algorithm>

RateLimiter::RateLimiter(double perMinute, size_t maxKeys) : perMinute_(perMinute), maxKeys_(std::max<size_t>(1, maxKeys)) {}

bool RateLimiter::Spend(Bucket& bucket, double now) const {
    // At 30 a minute, an empty bucket left for 10 seconds gains 10 * 30 / 60 = 5 tokens; the
    // minimum stops idle time from saving up more than one minute's worth.
    bucket.tokens = std::min(perMinute_, bucket.tokens + (now - bucket.last) * perMinute_ / 60.0);
    bucket.last = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::ForgetFull(double now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        // A refilled bucket is no different from a new one, so forgetting it changes no later
        // answer.
        const bool full = it->second.tokens + (now - it->second.last) * perMinute_ / 60.0 >= perMinute_;
        it = full ? buckets_.erase(it) : std::next(it);
    }
}

bool RateLimiter::Allow(const std::string& key, double now) {
    if (perMinute_ <= 0) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) ForgetFull(now);
        if (buckets_.size() >= maxKeys_) {
            if (!overflowStarted_) overflow_ = {perMinute_, now}, overflowStarted_ = true;
            return Spend(overflow_, now);
        }
        it = buckets_.emplace(key, Bucket{perMinute_, now}).first;
    }
    return Spend(it->second, now);
}

size_t RateLimiter::Keys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return buckets_.size();
}
