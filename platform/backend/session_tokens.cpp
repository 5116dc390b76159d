#include "platform/backend/session_tokens.h"

#include <sodium.h>

#include <algorithm>

namespace backend {

std::string SessionTokens::Hash(std::string_view token) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

std::string SessionTokens::Issue(const std::string& playerId) {
    std::string token = random_.Hex(32);
    std::string hash = Hash(token);
    int64_t now = clock_.NowUnixMs();
    std::lock_guard lock(mutex_);
    DropExpiredLocked(now);
    // 256 random bits do not repeat; a stale entry under the same hash would
    // only be replaced.
    if (by_hash_.count(hash)) DropLocked(hash);
    by_hash_.emplace(hash, Entry{playerId, now + kLifetimeMs});
    by_expiry_.emplace(now + kLifetimeMs, hash);
    auto& list = by_account_[playerId];
    list.push_back(hash);
    while (list.size() > kMaxPerAccount) {
        std::string oldest = std::move(list.front());
        list.pop_front();
        DropLocked(oldest);
    }
    return token;
}

std::optional<std::string> SessionTokens::Resolve(std::string_view token) {
    if (token.size() != 64) return std::nullopt;
    std::string hash = Hash(token);
    int64_t now = clock_.NowUnixMs();
    std::lock_guard lock(mutex_);
    auto it = by_hash_.find(hash);
    if (it == by_hash_.end() || now >= it->second.expires_ms) return std::nullopt;
    return it->second.player_id;
}

void SessionTokens::DropExpiredLocked(int64_t now) {
    while (!by_expiry_.empty() && by_expiry_.begin()->first <= now) {
        std::string hash = by_expiry_.begin()->second;
        by_expiry_.erase(by_expiry_.begin());
        DropLocked(hash);
    }
}

void SessionTokens::DropLocked(const std::string& hash) {
    auto it = by_hash_.find(hash);
    if (it == by_hash_.end()) return;
    const std::string player = it->second.player_id;
    by_expiry_.erase({it->second.expires_ms, hash});
    by_hash_.erase(it);
    auto account = by_account_.find(player);
    if (account == by_account_.end()) return;
    auto& list = account->second;
    list.erase(std::remove(list.begin(), list.end(), hash), list.end());
    if (list.empty()) by_account_.erase(account);
}

}  // namespace backend
