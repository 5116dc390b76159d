/*
 * Keeps a player's record as one row per name in record_values. A caller can check a write with
 * Summarize, then store it with Put; neither opens a transaction, so the caller's must span both.
 */
#include "platform/backend/record_store.h"

#include "platform/backend/database.h"

namespace backend::records {

Record Load(Connection& c, std::string_view playerId) {
    Statement s = c.Prepare("SELECT name, value FROM record_values WHERE player_id = ?");
    s.Bind(1, playerId);
    Record record;
    while (s.Next()) record.emplace(s.Text(0), s.Text(1));
    return record;
}

Summary Summarize(Connection& c, std::string_view playerId) {
    // The cast makes length count bytes, not characters: "é" counts 2. Rows other than session
    // return NULL in the third column, sparing their text.
    Statement s = c.Prepare(
        "SELECT name, length(CAST(value AS BLOB)), CASE WHEN name = 'session' THEN value END"
        " FROM record_values WHERE player_id = ?");
    s.Bind(1, playerId);
    Summary summary;
    while (s.Next()) {
        std::string name = s.Text(0);
        if (name == "session") summary.session = s.Text(2);
        summary.bytes.emplace(std::move(name), static_cast<size_t>(s.Int(1)));
    }
    return summary;
}

void Put(Connection& c, std::string_view playerId, std::string_view name, std::string_view value) {
    Statement s = c.Prepare(
        "INSERT INTO record_values (player_id, name, value) VALUES (?, ?, ?)"
        " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value");
    s.Bind(1, playerId).Bind(2, name).Bind(3, value).Run();
}

}  // namespace backend::records
