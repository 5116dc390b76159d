#pragma once
// Accounts: created by a custom id, optionally registered with a user name,
// e-mail and password, and given a display name. Call inside a transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

class Connection;
class RandomSource;

struct Account {
    std::string player_id;
    std::optional<std::string> username;
    std::optional<std::string> email;
    std::optional<std::string> password_hash;
    std::optional<std::string> display_name;
};

namespace accounts {

// A new player id: 32 lowercase hex digits, the creation time in milliseconds
// (48 bits) followed by 80 random bits. The id is public, not a secret; led by
// the time, new accounts go to the end of the id index instead of to a random
// page of it, so a commit of many new accounts writes a few pages, not one
// each. The random part keeps ids made in the same millisecond apart.
std::string NewPlayerId(int64_t nowMs, RandomSource& random);

std::optional<Account> FindByCustomIdHash(Connection& c, std::string_view customIdHash);
std::optional<Account> FindByPlayerId(Connection& c, std::string_view playerId);
std::optional<Account> FindByUsername(Connection& c, std::string_view username);
bool EmailInUse(Connection& c, std::string_view email);

// Creates the account unless one with this custom id exists; whether it did.
bool Create(Connection& c, std::string_view playerId, std::string_view customIdHash, int64_t nowMs);
void Register(Connection& c, std::string_view playerId, std::string_view username,
              std::string_view email, std::string_view passwordHash);
void SetDisplayName(Connection& c, std::string_view playerId, std::string_view displayName);

}  // namespace accounts
}  // namespace backend
