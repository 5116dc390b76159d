/*
 * Keeps the one-way friend lists as rows of player_id, friend_id and the time of adding. The
 * functions work on the caller's connection and open no transaction, so the caller decides which
 * of them belong together. Rules such as the size limit are left to the caller as well.
 */
#include "platform/backend/friend_store.h"

#include "platform/backend/database.h"

namespace backend::friends {

int64_t Count(Connection& c, std::string_view playerId) {
    Statement s = c.Prepare("SELECT COUNT(*) FROM friends WHERE player_id = ?");
    s.Bind(1, playerId);
    return s.Next() ? s.Int(0) : 0;
}

bool Has(Connection& c, std::string_view playerId, std::string_view friendId) {
    Statement s = c.Prepare("SELECT 1 FROM friends WHERE player_id = ? AND friend_id = ?");
    s.Bind(1, playerId).Bind(2, friendId);
    return s.Next();
}

// Checks nothing beforehand; a row that breaks a table constraint makes Run() throw DatabaseError.
void Add(Connection& c, std::string_view playerId, std::string_view friendId, int64_t nowMs) {
    Statement s =
        c.Prepare("INSERT INTO friends (player_id, friend_id, added_ms) VALUES (?, ?, ?)");
    s.Bind(1, playerId).Bind(2, friendId).Bind(3, nowMs).Run();
}

bool Remove(Connection& c, std::string_view playerId, std::string_view friendId) {
    Statement s = c.Prepare("DELETE FROM friends WHERE player_id = ? AND friend_id = ?");
    s.Bind(1, playerId).Bind(2, friendId).Run();
    // Changes() reports the latest finished write on this connection, so it must be read before
    // another statement writes.
    return c.Changes() == 1;
}

std::vector<FriendRow> List(Connection& c, std::string_view playerId) {
    // The join drops a friend whose account row does not exist. Oldest friends come first, and
    // friend_id settles ties within one millisecond so that the order stays stable.
    Statement s = c.Prepare(
        "SELECT a.player_id, a.username, a.display_name FROM friends f"
        " JOIN accounts a ON a.player_id = f.friend_id WHERE f.player_id = ?"
        " ORDER BY f.added_ms, f.friend_id");
    s.Bind(1, playerId);
    std::vector<FriendRow> rows;
    while (s.Next()) rows.push_back(FriendRow{s.Text(0), s.Text(1), s.OptionalText(2)});
    return rows;
}

}  // namespace backend::friends
