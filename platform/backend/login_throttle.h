#pragma once
// Slows down guessing of one account's password: after kFreeFailures failed
// logins for a user name, further attempts for that name are refused for a
// while that doubles with every failure (up to kMaxLockMs). Unknown and
// known names are treated alike, so the throttle says nothing about which
// names exist. A success clears the name. Thread-safe.
//
// An attempt counts as a failure from the moment it is let through, before
// its password is checked: guesses sent in parallel cannot all slip in while
// the first ones are still being checked.

#include "platform/backend/clock.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend {

class LoginThrottle {
public:
    static constexpr int kFreeFailures = 5;
    static constexpr int64_t kFirstLockMs = 1000;
    static constexpr int64_t kMaxLockMs = 5 * 60 * 1000;
    // A name without failures for this long starts over.
    static constexpr int64_t kForgetAfterMs = 15 * 60 * 1000;

    explicit LoginThrottle(const Clock& clock) : clock_(clock) {}

    struct Attempt {
        bool allowed = false;
        int64_t retry_after_ms = 0;  // when refused: until the lock ends
    };
    // Lets an attempt through, counted as a failure, or refuses it while the
    // name is locked.
    Attempt Begin(std::string_view username);
    // The attempt's password was right: the name starts over.
    void Succeeded(std::string_view username);

private:
    struct Entry {
        int failures = 0;
        int64_t last_failure_ms = 0;
        int64_t locked_until_ms = 0;
    };
    static std::string Key(std::string_view username);

    const Clock& clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace backend
