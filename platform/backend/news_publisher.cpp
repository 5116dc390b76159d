/*
 * Checks the title, the body and the path in turn, and only then opens the database and adds the
 * item in one write transaction, so bad input never reaches the database.
 */
#include "platform/backend/news_publisher.h"

#include "platform/backend/database.h"
#include "platform/backend/news_store.h"
#include "platform/backend/text_rules.h"

#include <nlohmann/json.hpp>

namespace backend {

int64_t PublishNews(const std::filesystem::path& db, std::string_view title, std::string_view body,
                    const Clock& clock) {
    if (title.empty() || title.size() > kMaxNewsTitleBytes || !IsCleanUtf8(title))
        throw NewsError("the title must be 1 to 200 bytes of text without control characters");
    if (body.size() > kMaxNewsBodyBytes) throw NewsError("the body is larger than 64 KiB");
    // With `false` the parser returns a discarded value on bad JSON instead of throwing, so the
    // caller sees a NewsError.
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw NewsError("the body must be a JSON object");
    // With an error code, a path that cannot be examined counts as missing instead of throwing
    // filesystem_error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(db, ec))
        throw NewsError("no database at '" + db.string() + "'");
    Database database(db, Durability::Full);
    return database.Write(
        [&](Connection& c) { return news::Add(c, title, body, clock.NowUnixMs()); });
}

}  // namespace backend
