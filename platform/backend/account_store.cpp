/*
 * Reads and writes the accounts table through prepared statements on a connection the caller
 * supplies. The lookups share one column list and one row reader, and give nullopt when no row
 * matches. User names and e-mails are stored twice, as typed and as a lowercased key; searches go
 * through the key, so writes must fill both. An account starts with Create and gains its name,
 * e-mail and password hash in Register.
 */
#include "platform/backend/account_store.h"

#include "platform/backend/database.h"
#include "platform/backend/random_source.h"
#include "platform/backend/text_rules.h"

namespace backend::accounts {
namespace {

// ReadOne fetches these columns by index, so their order must match its calls and the fields of
// Account.
#define ACCOUNT_COLUMNS "player_id, username, email, password_hash, display_name"

std::optional<Account> ReadOne(Statement& s) {
    if (!s.Next()) return std::nullopt;
    return Account{s.Text(0), s.OptionalText(1), s.OptionalText(2), s.OptionalText(3),
                   s.OptionalText(4)};
}

}  // namespace

// Keeps the low 48 bits of the time and writes them as 12 hex digits from the right, so a time of
// 255 ms gives "0000000000ff". The fixed width with leading zeros makes text order follow time
// order.
std::string NewPlayerId(int64_t nowMs, RandomSource& random) {
    static constexpr char kDigits[] = "0123456789abcdef";
    auto time = static_cast<uint64_t>(nowMs) & ((uint64_t{1} << 48) - 1);
    std::string id(12, '0');
    for (int i = 11; i >= 0; --i, time >>= 4) id[static_cast<size_t>(i)] = kDigits[time & 0xf];
    return id + random.Hex(10);
}

std::optional<Account> FindByCustomIdHash(Connection& c, std::string_view customIdHash) {
    Statement s = c.Prepare("SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE custom_id_hash = ?");
    s.Bind(1, customIdHash);
    return ReadOne(s);
}

std::optional<Account> FindByPlayerId(Connection& c, std::string_view playerId) {
    Statement s = c.Prepare("SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE player_id = ?");
    s.Bind(1, playerId);
    return ReadOne(s);
}

std::optional<Account> FindByUsername(Connection& c, std::string_view username) {
    Statement s = c.Prepare("SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE username_key = ?");
    // Must fold case exactly as Register does: "Bob_1" is looked up as "bob_1".
    s.Bind(1, AsciiLower(username));
    return ReadOne(s);
}

bool EmailInUse(Connection& c, std::string_view email) {
    Statement s = c.Prepare("SELECT 1 FROM accounts WHERE email_key = ?");
    s.Bind(1, AsciiLower(email));
    return s.Next();
}

// A taken custom id inserts nothing and leaves the change count at 0, which yields false. The
// conflict clause names that column alone, so another constraint failure is still an error.
bool Create(Connection& c, std::string_view playerId, std::string_view customIdHash,
            int64_t nowMs) {
    Statement s = c.Prepare(
        "INSERT INTO accounts (player_id, custom_id_hash, created_ms) VALUES (?, ?, ?)"
        " ON CONFLICT (custom_id_hash) DO NOTHING");
    s.Bind(1, playerId).Bind(2, customIdHash).Bind(3, nowMs).Run();
    return c.Changes() == 1;
}

void Register(Connection& c, std::string_view playerId, std::string_view username,
              std::string_view email, std::string_view passwordHash) {
    // The `username IS NULL` condition keeps a second registration from overwriting the first; it
    // then changes no row and ends in the throw below.
    Statement s = c.Prepare(
        "UPDATE accounts SET username = ?, username_key = ?, email = ?, email_key = ?,"
        " password_hash = ? WHERE player_id = ? AND username IS NULL");
    s.Bind(1, username)
        .Bind(2, AsciiLower(username))
        .Bind(3, email)
        .Bind(4, AsciiLower(email))
        .Bind(5, passwordHash)
        .Bind(6, playerId)
        .Run();
    if (c.Changes() != 1) throw DatabaseError("registration did not change exactly one account");
}

void SetDisplayName(Connection& c, std::string_view playerId, std::string_view displayName) {
    Statement s = c.Prepare("UPDATE accounts SET display_name = ? WHERE player_id = ?");
    s.Bind(1, displayName).Bind(2, playerId).Run();
}

}  // namespace backend::accounts
