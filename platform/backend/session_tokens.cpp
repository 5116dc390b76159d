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
    if (++issued_since_prune_ >= 1024) PruneLocked(now);
    by_hash_[hash] = Entry{playerId, now + kLifetimeMs};
    auto& list = by_account_[playerId];
    list.push_back(hash);
    while (list.size() > kMaxPerAccount) {
        by_hash_.erase(list.front());
        list.pop_front();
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

void SessionTokens::PruneLocked(int64_t now) {
    issued_since_prune_ = 0;
    for (auto account = by_account_.begin(); account != by_account_.end();) {
        auto& list = account->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::string& hash) {
                                      auto it = by_hash_.find(hash);
                                      if (it == by_hash_.end()) return true;
                                      if (now < it->second.expires_ms) return false;
                                      by_hash_.erase(it);
                                      return true;
                                  }),
                   list.end());
        account = list.empty() ? by_account_.erase(account) : std::next(account);
    }
}

}  // namespace backend
