/*
 * Keeps one entry per name in a map guarded by a mutex. Begin refuses a locked name, or counts a
 * failure and sets the lock that the next attempt will meet. Succeeded erases the entry, which
 * takes back that count.
 */
#include "platform/backend/login_throttle.h"

#include "platform/backend/text_rules.h"

#include <algorithm>

namespace backend {
namespace {
constexpr size_t kPruneAbove = 10000;
}  // namespace

// Lowercasing makes "Anna" and "anna" share one count.
std::string LoginThrottle::Key(std::string_view username) {
    // Longer names are never valid; the cap bounds the memory one entry takes.
    return AsciiLower(username.substr(0, 32));
}

LoginThrottle::Attempt LoginThrottle::Begin(std::string_view username) {
    int64_t now = clock_.NowUnixMs();
    std::lock_guard lock(mutex_);
    if (entries_.size() > kPruneAbove) {
        // The forget time is longer than the longest lock, so pruning never lifts a lock early.
        for (auto it = entries_.begin(); it != entries_.end();)
            it = now - it->second.last_failure_ms > kForgetAfterMs ? entries_.erase(it)
                                                                   : std::next(it);
    }
    Entry& e = entries_[Key(username)];
    if (now < e.locked_until_ms) return {false, e.locked_until_ms - now};
    if (e.failures > 0 && now - e.last_failure_ms > kForgetAfterMs) e = Entry{};
    ++e.failures;
    e.last_failure_ms = now;
    if (e.failures >= kFreeFailures) {
        // The fifth failure locks for 1 s, the sixth for 2 s, and from the fourteenth on 512 s is
        // cut to 300 s. The limit of 20 keeps the shift from overflowing.
        int shift = std::min(e.failures - kFreeFailures, 20);
        e.locked_until_ms = now + std::min(kMaxLockMs, kFirstLockMs << shift);
    }
    return {true, 0};
}

void LoginThrottle::Succeeded(std::string_view username) {
    std::lock_guard lock(mutex_);
    entries_.erase(Key(username));
}

}  // namespace backend
