#pragma once
// The tables of the backend. Plain SQL that PostgreSQL also accepts, so that a
// deployment that outgrows one machine can move them unchanged.

namespace backend {

class Connection;

inline constexpr int kSchemaVersion = 1;

// Creates the tables of a new file; refuses a file written by a newer server.
// Throws DatabaseError.
void UpgradeSchema(Connection& connection);

}  // namespace backend
