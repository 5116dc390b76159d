#pragma once
// The one cloud record of each account: a map from key to text. Call inside a
// transaction.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

class Connection;

namespace records {

using Record = std::map<std::string, std::string>;

Record Load(Connection& c, std::string_view playerId);

// What a write checks of the stored record, without reading the values: the
// stored "session" and the size of each value in bytes.
struct Summary {
    std::optional<std::string> session;
    std::map<std::string, size_t> bytes;
};
Summary Summarize(Connection& c, std::string_view playerId);
void Put(Connection& c, std::string_view playerId, std::string_view name, std::string_view value);

}  // namespace records
}  // namespace backend
