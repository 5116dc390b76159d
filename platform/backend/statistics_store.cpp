/*
 * Keeps one value per player and statistic name and reads the rows back as a ranked board. Post
 * inserts or overwrites a row, Top returns a page in rank order, and Own finds one player's place
 * by counting the rows ahead of it. Top's ORDER BY and Own's count express the same order, so they
 * must change together.
 */
#include "platform/backend/statistics_store.h"

#include "platform/backend/database.h"

namespace backend::statistics {

void Post(Connection& c, std::string_view playerId, std::string_view name, int64_t value,
          int64_t nowMs) {
    // Here `statistics` is the stored row and `excluded` the new one. Posting 40 over 50 lowers
    // the value and takes the new time.
    Statement s = c.Prepare(
        "INSERT INTO statistics (player_id, name, value, reached_ms) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (player_id, name) DO UPDATE SET"
        " reached_ms = CASE WHEN statistics.value = excluded.value"
        " THEN statistics.reached_ms ELSE excluded.reached_ms END,"
        " value = excluded.value");
    s.Bind(1, playerId).Bind(2, name).Bind(3, value).Bind(4, nowMs).Run();
}

std::vector<BoardRow> Top(Connection& c, std::string_view name, int64_t start, int64_t max) {
    Statement s = c.Prepare(
        "SELECT s.player_id, a.display_name, s.value FROM statistics s"
        " JOIN accounts a ON a.player_id = s.player_id WHERE s.name = ?"
        " ORDER BY s.value DESC, s.reached_ms, s.player_id LIMIT ? OFFSET ?");
    s.Bind(1, name).Bind(2, max).Bind(3, start);
    std::vector<BoardRow> rows;
    // The size is read before the row is added, so with `start` 20 the rows get positions 20, 21
    // and so on.
    while (s.Next())
        rows.push_back(BoardRow{start + static_cast<int64_t>(rows.size()), s.Text(0),
                                s.OptionalText(1), s.Int(2)});
    return rows;
}

std::optional<BoardRow> Own(Connection& c, std::string_view name, std::string_view playerId) {
    Statement own = c.Prepare(
        "SELECT s.value, s.reached_ms, a.display_name FROM statistics s"
        " JOIN accounts a ON a.player_id = s.player_id WHERE s.name = ? AND s.player_id = ?");
    own.Bind(1, name).Bind(2, playerId);
    if (!own.Next()) return std::nullopt;
    BoardRow row{0, std::string(playerId), own.OptionalText(2), own.Int(0)};
    int64_t reached = own.Int(1);

    // The number of rows ahead is the position counted from 0: with values 90, 70 and 70, the
    // later 70 has two ahead and gets 2.
    Statement ahead = c.Prepare(
        "SELECT COUNT(*) FROM statistics WHERE name = ? AND (value > ? OR (value = ? AND"
        " (reached_ms < ? OR (reached_ms = ? AND player_id < ?))))");
    ahead.Bind(1, name)
        .Bind(2, row.value)
        .Bind(3, row.value)
        .Bind(4, reached)
        .Bind(5, reached)
        .Bind(6, playerId);
    if (ahead.Next()) row.position = ahead.Int(0);
    return row;
}

}  // namespace backend::statistics
