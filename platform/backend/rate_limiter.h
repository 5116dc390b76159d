#pragma once
// Token buckets by key (an address, a session): `per_second` requests on
// average with bursts of up to `burst`. Thread-safe. A rate of 0 turns the
// limit off.

#include "platform/backend/clock.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend {

struct RateLimit {
    double per_second = 0;
    double burst = 0;
};

class RateLimiter {
public:
    RateLimiter(const Clock& clock, RateLimit limit) : clock_(clock), limit_(limit) {}

    // Takes one request from the bucket of `key`; false when it is empty.
    bool Allow(std::string_view key);

private:
    struct Bucket {
        double tokens;
        int64_t updated_ms;
    };

    const Clock& clock_;
    RateLimit limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace backend
