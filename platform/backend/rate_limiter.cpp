#include "platform/backend/rate_limiter.h"

#include <algorithm>

namespace backend {
namespace {
// Beyond this many keys, buckets that have refilled are forgotten: a full
// bucket is the same as no bucket.
constexpr size_t kPruneAbove = 10000;
}  // namespace

bool RateLimiter::Allow(std::string_view key) {
    if (limit_.per_second <= 0) return true;
    int64_t now = clock_.NowUnixMs();
    auto refill = [&](Bucket& b) {
        double elapsed = static_cast<double>(std::max<int64_t>(0, now - b.updated_ms)) / 1000.0;
        b.tokens = std::min(limit_.burst, b.tokens + elapsed * limit_.per_second);
        b.updated_ms = now;
    };
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kPruneAbove) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            refill(it->second);
            it = it->second.tokens >= limit_.burst ? buckets_.erase(it) : std::next(it);
        }
    }
    auto [it, fresh] = buckets_.try_emplace(std::string(key), Bucket{limit_.burst, now});
    Bucket& bucket = it->second;
    if (!fresh) refill(bucket);
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace backend
