#pragma once
// Accounts: created by a custom id, optionally registered with a user name,
// e-mail and password, and given a display name. Call inside a transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

class Connection;

struct Account {
    std::string player_id;
    std::optional<std::string> username;
    std::optional<std::string> email;
    std::optional<std::string> password_hash;
    std::optional<std::string> display_name;
};

namespace accounts {

std::optional<Account> FindByCustomIdHash(Connection& c, std::string_view customIdHash);
std::optional<Account> FindByPlayerId(Connection& c, std::string_view playerId);
std::optional<Account> FindByUsername(Connection& c, std::string_view username);
bool EmailInUse(Connection& c, std::string_view email);

void Create(Connection& c, std::string_view playerId, std::string_view customIdHash, int64_t nowMs);
void Register(Connection& c, std::string_view playerId, std::string_view username,
              std::string_view email, std::string_view passwordHash);
void SetDisplayName(Connection& c, std::string_view playerId, std::string_view displayName);

}  // namespace accounts
}  // namespace backend
