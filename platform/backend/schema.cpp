#include "platform/backend/schema.h"

#include "platform/backend/database.h"

#include <string>

namespace backend {
namespace {

// Version 1. Secrets never appear in clear: the custom id and the session
// tokens are kept as hashes, passwords as crypto_pwhash_str strings.
// The *_key columns hold the ASCII lower-case forms that make user names and
// e-mails unique regardless of case.
const char* const kCreateV1[] = {
    "CREATE TABLE accounts ("
    " player_id TEXT PRIMARY KEY,"
    " custom_id_hash TEXT NOT NULL UNIQUE,"
    " username TEXT,"
    " username_key TEXT UNIQUE,"
    " email TEXT,"
    " email_key TEXT UNIQUE,"
    " password_hash TEXT,"
    " display_name TEXT,"
    " created_ms BIGINT NOT NULL)",

    "CREATE TABLE record_values ("
    " player_id TEXT NOT NULL REFERENCES accounts (player_id),"
    " name TEXT NOT NULL,"
    " value TEXT NOT NULL,"
    " PRIMARY KEY (player_id, name))",

    // reached_ms: when the player reached the current value (ties go to the
    // earlier one).
    "CREATE TABLE statistics ("
    " player_id TEXT NOT NULL REFERENCES accounts (player_id),"
    " name TEXT NOT NULL,"
    " value BIGINT NOT NULL,"
    " reached_ms BIGINT NOT NULL,"
    " PRIMARY KEY (player_id, name))",
    "CREATE INDEX statistics_board ON statistics (name, value DESC, reached_ms, player_id)",

    "CREATE TABLE friends ("
    " player_id TEXT NOT NULL REFERENCES accounts (player_id),"
    " friend_id TEXT NOT NULL REFERENCES accounts (player_id),"
    " added_ms BIGINT NOT NULL,"
    " PRIMARY KEY (player_id, friend_id))",

    "CREATE TABLE news ("
    " news_id INTEGER PRIMARY KEY,"
    " published_ms BIGINT NOT NULL,"
    " title TEXT NOT NULL,"
    " body TEXT NOT NULL)",
    "CREATE INDEX news_newest ON news (published_ms DESC, news_id DESC)",
};

int UserVersion(Connection& c) {
    Statement s = c.Prepare("PRAGMA user_version");
    return s.Next() ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace

void UpgradeSchema(Connection& c) {
    c.Exec("BEGIN IMMEDIATE");
    try {
        int version = UserVersion(c);
        if (version > kSchemaVersion)
            throw DatabaseError("the database was written by a newer server (schema " +
                                std::to_string(version) + ")");
        if (version == 0) {
            for (const char* sql : kCreateV1) c.Prepare(sql).Run();
            c.Exec("PRAGMA user_version=1");
        }
        c.Exec("COMMIT");
    } catch (...) {
        c.Exec("ROLLBACK");
        throw;
    }
}

}  // namespace backend
