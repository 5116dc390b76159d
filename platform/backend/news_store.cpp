/*
 * Adds and lists news rows with prepared statements on the caller's connection.
 */
#include "platform/backend/news_store.h"

#include "platform/backend/database.h"

namespace backend::news {

int64_t Add(Connection& c, std::string_view title, std::string_view body, int64_t nowMs) {
    Statement s = c.Prepare(
        "INSERT INTO news (published_ms, title, body) VALUES (?, ?, ?) RETURNING news_id");
    s.Bind(1, nowMs).Bind(2, title).Bind(3, body);
    if (!s.Next()) throw DatabaseError("news insert returned no id");
    // The id is copied out while the statement still stands on the returned row.
    int64_t id = s.Int(0);
    s.Run();
    return id;
}

std::vector<NewsItem> Newest(Connection& c, int64_t max) {
    // Items published in the same millisecond are ordered by id, the higher first, so the order
    // and the cut at LIMIT stay the same between calls.
    Statement s = c.Prepare(
        "SELECT news_id, published_ms, title, body FROM news"
        " ORDER BY published_ms DESC, news_id DESC LIMIT ?");
    s.Bind(1, max);
    std::vector<NewsItem> items;
    while (s.Next()) items.push_back(NewsItem{s.Int(0), s.Int(1), s.Text(2), s.Text(3)});
    return items;
}

}  // namespace backend::news
