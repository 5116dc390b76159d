#pragma once
// Session tokens: 256 random bits handed to the client as 64 hex digits and
// kept here only as their BLAKE2b hash, valid for 24 hours. They live in the
// server's memory; a restart logs everyone out. Thread-safe.

#include "platform/backend/clock.h"
#include "platform/backend/random_source.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace backend {

class SessionTokens {
public:
    static constexpr int64_t kLifetimeMs = 24LL * 60 * 60 * 1000;
    // Older tokens of an account are dropped beyond this many.
    static constexpr size_t kMaxPerAccount = 8;

    SessionTokens(const Clock& clock, RandomSource& random) : clock_(clock), random_(random) {}

    std::string Issue(const std::string& playerId);
    // The account of a live token.
    std::optional<std::string> Resolve(std::string_view token);

    // The hash the token is kept under; also a stable key for rate limits.
    static std::string Hash(std::string_view token);

private:
    // Logins woken together by one commit issue their tokens at once; behind
    // one lock they queued for one another (a quarter of a millisecond each
    // at 64 clients). The tokens are split by their hash and the accounts'
    // lists by the account, so that they rarely meet.
    static constexpr size_t kShards = 16;

    struct Entry {
        std::string player_id;
        int64_t expires_ms;
    };
    struct TokenShard {
        std::mutex mutex;
        std::unordered_map<std::string, Entry> by_hash;
        std::set<std::pair<int64_t, std::string>> by_expiry;  // (expires_ms, hash)
    };
    struct AccountShard {
        std::mutex mutex;
        std::unordered_map<std::string, std::deque<std::string>> by_account;  // oldest first
    };

    TokenShard& TokensOf(const std::string& hash);
    AccountShard& AccountOf(const std::string& playerId);
    // Drops the shard's tokens expired by `now`, oldest first: each is dropped
    // once, so issuing stays cheap however many sessions there are.
    void DropExpiredLocked(TokenShard& shard, int64_t now);
    // Takes a token out of its shard: the account it was issued to, or
    // nullopt when it was not there.
    std::optional<std::string> EraseLocked(TokenShard& shard, const std::string& hash);
    // Drops a token and its place in its account's list.
    void DropLocked(TokenShard& shard, const std::string& hash);

    const Clock& clock_;
    RandomSource& random_;
    // Locks are taken token shard first, then account shard, never the other
    // way round.
    std::array<TokenShard, kShards> tokens_;
    std::array<AccountShard, kShards> accounts_;
};

}  // namespace backend
