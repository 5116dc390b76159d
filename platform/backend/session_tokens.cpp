/*
 * Issues random login tokens and resolves them to accounts by way of two sharded tables. One finds
 * a token's entry by its hash, beside a set ordered by expiry; the other lists the hashes of each
 * account. Issue fills the token side first and the account side second, then drops what
 * overflowed the list, while Resolve reads the token side alone. A token's map entry and its
 * expiry pair are added and removed under one hold of the shard's lock, so the two stay in step.
 */
#include "platform/backend/session_tokens.h"

#include <sodium.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace backend {

std::string SessionTokens::Hash(std::string_view token) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

SessionTokens::TokenShard& SessionTokens::TokensOf(const std::string& hash) {
    // A hash is never empty, so its first byte can pick the shard: 0xE3 is 227, and 227 % 16 gives
    // shard 3.
    return tokens_[static_cast<unsigned char>(hash[0]) % kShards];
}

SessionTokens::AccountShard& SessionTokens::AccountOf(const std::string& playerId) {
    return accounts_[std::hash<std::string>{}(playerId) % kShards];
}

std::string SessionTokens::Issue(const std::string& playerId) {
    std::string token = random_.Hex(32);
    std::string hash = Hash(token);
    int64_t now = clock_.NowUnixMs();
    {
        TokenShard& shard = TokensOf(hash);
        std::lock_guard lock(shard.mutex);
        // Sweeps this shard only. Expired tokens elsewhere stay until a token is issued into their
        // shard, so Resolve checks the expiry itself.
        DropExpiredLocked(shard, now);
        // 256 random bits do not repeat; a stale entry under the same hash
        // would only be replaced.
        if (shard.by_hash.count(hash)) DropLocked(shard, hash);
        shard.by_hash.emplace(hash, Entry{playerId, now + kLifetimeMs});
        shard.by_expiry.emplace(now + kLifetimeMs, hash);
    }
    // Listed only once it resolves, so that a login beside this one that
    // pushes it out of the list also drops it.
    std::vector<std::string> dropped;
    {
        AccountShard& shard = AccountOf(playerId);
        std::lock_guard lock(shard.mutex);
        auto& list = shard.by_account[playerId];
        list.push_back(hash);
        // With a limit of 8, the ninth login pushes out the account's oldest token.
        while (list.size() > kMaxPerAccount) {
            dropped.push_back(std::move(list.front()));
            list.pop_front();
        }
    }
    // Runs after the account lock is released: taking a token lock under it would reverse
    // DropLocked's order and could deadlock.
    for (const std::string& old : dropped) {
        TokenShard& shard = TokensOf(old);
        std::lock_guard lock(shard.mutex);
        EraseLocked(shard, old);  // already out of the account's list
    }
    return token;
}

std::optional<std::string> SessionTokens::Resolve(std::string_view token) {
    if (token.size() != 64) return std::nullopt;
    std::string hash = Hash(token);
    int64_t now = clock_.NowUnixMs();
    TokenShard& shard = TokensOf(hash);
    std::lock_guard lock(shard.mutex);
    auto it = shard.by_hash.find(hash);
    // A token whose expiry equals `now` is already dead, matching the <= in DropExpiredLocked.
    if (it == shard.by_hash.end() || now >= it->second.expires_ms) return std::nullopt;
    return it->second.player_id;
}

void SessionTokens::DropExpiredLocked(TokenShard& shard, int64_t now) {
    while (!shard.by_expiry.empty() && shard.by_expiry.begin()->first <= now) {
        // A copy, because DropLocked erases the set element this came from. That erase also moves
        // the loop on.
        std::string hash = shard.by_expiry.begin()->second;
        DropLocked(shard, hash);
    }
}

std::optional<std::string> SessionTokens::EraseLocked(TokenShard& shard, const std::string& hash) {
    auto it = shard.by_hash.find(hash);
    if (it == shard.by_hash.end()) return std::nullopt;
    std::string player = std::move(it->second.player_id);
    // The pair is built from the map entry, so this must come before the entry is erased.
    shard.by_expiry.erase({it->second.expires_ms, hash});
    shard.by_hash.erase(it);
    return player;
}

void SessionTokens::DropLocked(TokenShard& shard, const std::string& hash) {
    std::optional<std::string> player = EraseLocked(shard, hash);
    if (!player) return;
    AccountShard& accounts = AccountOf(*player);
    std::lock_guard lock(accounts.mutex);
    auto account = accounts.by_account.find(*player);
    if (account == accounts.by_account.end()) return;
    auto& list = account->second;
    // Removes nothing if Issue has stored the token but not yet listed it.
    list.erase(std::remove(list.begin(), list.end(), hash), list.end());
    if (list.empty()) accounts.by_account.erase(account);
}

}  // namespace backend
