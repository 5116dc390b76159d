#pragma once
// The one cloud record of each account: a map from key to text. Call inside a
// transaction.

#include <map>
#include <string>
#include <string_view>

namespace backend {

class Connection;

namespace records {

using Record = std::map<std::string, std::string>;

Record Load(Connection& c, std::string_view playerId);
void Put(Connection& c, std::string_view playerId, std::string_view name, std::string_view value);

}  // namespace records
}  // namespace backend
