/*
 * Wraps SQLite in three layers: Statement binds and steps, Connection owns the handle and its
 * cached statements, and Database hands connections out. A read borrows a connection from the idle
 * pool, or opens one when the pool is empty, and gives it back afterwards. Writes go through
 * writes_, which gets its connection from the factory passed to it. SQLite failures while
 * preparing, binding or stepping surface as DatabaseError.
 */
#include "platform/backend/database.h"

#include "platform/backend/schema.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace backend {
namespace {

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

// The sqlite3_stmt belongs to the connection's cache and lives on, so it is only rewound and
// unbound here. Two live Statements with the same SQL on one connection would share it and disturb
// each other.
Statement::~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may be gone
    // before the first step.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(db_, "bind");
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

bool Statement::Next() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "step");
}

void Statement::Run() {
    while (Next()) {
    }
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string Statement::Text(int column) const {
    // The text is fetched before its length because fetching may convert the value and change its
    // size. A NULL column gives an empty string.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::optional<std::string> Statement::OptionalText(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Text(column);
}

Connection::Connection(const std::filesystem::path& path, Durability durability) {
    // NOMUTEX leaves out SQLite's own locking of the handle, so a connection may be used by only
    // one thread at a time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still yield a handle, which has to be closed. Its message is copied
        // first because it belongs to the handle.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database: " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    // The destructor does not run when a constructor throws, so the catch block below releases the
    // handle itself. Statements are finalized first, since sqlite3_close refuses to close a handle
    // that still has some.
    try {
        {
            Statement mode = Prepare("PRAGMA journal_mode=WAL");
            if (!mode.Next() || mode.Text(0) != "wal")
                throw DatabaseError("the database cannot use WAL mode");
        }
        Exec(durability == Durability::Full ? "PRAGMA synchronous=FULL"
                                            : "PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
    } catch (...) {
        for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
        throw;
    }
}

Connection::~Connection() {
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

Statement Connection::Prepare(const char* sql) {
    // By the literal's address first, which needs no copy of the text; the
    // text is compared all the same, so a caller that passes the same
    // address with other text still gets its own statement.
    if (auto hit = by_address_.find(sql);
        hit != by_address_.end() && std::strcmp(sqlite3_sql(hit->second), sql) == 0)
        return Statement(db_, hit->second);
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK)
            Fail(db_, "prepare");
        it = cache_.emplace(sql, stmt).first;
    }
    // Past kAddressesKept entries, new addresses are no longer remembered and go through the text
    // lookup each time. The entries here only point to statements that cache_ owns, so nothing may
    // be finalized through this map.
    if (by_address_.size() < kAddressesKept) by_address_[sql] = it->second;
    return Statement(db_, it->second);
}

int64_t Connection::Changes() const {
    return sqlite3_changes64(db_);
}

bool Connection::InTransaction() const {
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(db_) == 0;
}

void Connection::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw DatabaseError(std::string(sql) + ": " + message);
    }
}

Database::Database(std::filesystem::path path, Durability durability)
    : path_(std::move(path)),
      durability_(durability),
      writes_([this] { return std::make_unique<Connection>(path_, durability_); }) {
    // The file holds e-mails and password hashes: readable by its owner only.
    // SQLite gives the -wal and -shm files the same permissions.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw DatabaseError("cannot open database file " + path_.string());
    ::close(fd);
    auto connection = std::make_unique<Connection>(path_, durability_);
    // The schema is brought up to date before any other connection is opened here; this one then
    // becomes the first idle reader.
    UpgradeSchema(*connection);
    Release(std::move(connection));
    // Opened only now that the file exists with its permissions, and before
    // any load: opened under load it would wait behind the reads.
    writes_.OpenWriter();
}

void Database::OpenReaders(size_t count) {
    for (;;) {
        {
            // Only idle connections count, not borrowed ones. Called with 4 right after
            // construction, this finds one and opens three more. The lock is not held while a
            // connection opens.
            std::lock_guard lock(pool_mutex_);
            if (idle_.size() >= count) return;
        }
        Release(std::make_unique<Connection>(path_, durability_));
    }
}

Database::~Database() = default;

// Takes the connection released last. With none idle it opens another outside the lock, so a
// reader does not queue for a connection and the pool has no upper limit.
std::unique_ptr<Connection> Database::Acquire() {
    {
        std::lock_guard lock(pool_mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    return std::make_unique<Connection>(path_, durability_);
}

void Database::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(pool_mutex_);
    idle_.push_back(std::move(connection));
}

}  // namespace backend
