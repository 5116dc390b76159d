#pragma once
// Statistics and the leaderboards they make. A board orders its players by
// value descending; equal values go to whoever reached the value first, then
// to the lower player id. Positions count from 0. Call inside a transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class Connection;

struct BoardRow {
    int64_t position = 0;
    std::string player_id;
    std::optional<std::string> display_name;
    int64_t value = 0;
};

namespace statistics {

// The last value posted wins. Posting the value a player already has keeps
// the time it was first reached.
void Post(Connection& c, std::string_view playerId, std::string_view name, int64_t value,
          int64_t nowMs);
std::vector<BoardRow> Top(Connection& c, std::string_view name, int64_t start, int64_t max);
std::optional<BoardRow> Own(Connection& c, std::string_view name, std::string_view playerId);

}  // namespace statistics
}  // namespace backend
