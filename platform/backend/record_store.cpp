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

void Put(Connection& c, std::string_view playerId, std::string_view name, std::string_view value) {
    Statement s = c.Prepare(
        "INSERT INTO record_values (player_id, name, value) VALUES (?, ?, ?)"
        " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value");
    s.Bind(1, playerId).Bind(2, name).Bind(3, value).Run();
}

}  // namespace backend::records
