#pragma once
// The operator's way to publish news: straight into the database, with no
// network route. The body is what the game reads: a JSON object as text.

#include "platform/backend/clock.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace backend {

class NewsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr size_t kMaxNewsTitleBytes = 200;
inline constexpr size_t kMaxNewsBodyBytes = 64 * 1024;

// Checks the title (1-200 bytes of text without control characters) and the
// body (a JSON object of at most 64 KiB) and adds the item to an existing
// database. Returns its id. Throws NewsError for bad input or a missing
// database, DatabaseError when the database fails.
int64_t PublishNews(const std::filesystem::path& db, std::string_view title, std::string_view body,
                    const Clock& clock);

}  // namespace backend
