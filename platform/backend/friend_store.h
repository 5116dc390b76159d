#pragma once
// Each account's own one-way friend list. Call inside a transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class Connection;

struct FriendRow {
    std::string player_id;
    std::string username;
    std::optional<std::string> display_name;
};

namespace friends {

int64_t Count(Connection& c, std::string_view playerId);
bool Has(Connection& c, std::string_view playerId, std::string_view friendId);
void Add(Connection& c, std::string_view playerId, std::string_view friendId, int64_t nowMs);
// False when `friendId` was not on the list.
bool Remove(Connection& c, std::string_view playerId, std::string_view friendId);
// In the order they were added.
std::vector<FriendRow> List(Connection& c, std::string_view playerId);

}  // namespace friends
}  // namespace backend
