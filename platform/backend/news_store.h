#pragma once
// Title news, published by the operator and read by everyone. Call inside a
// transaction.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class Connection;

struct NewsItem {
    int64_t news_id = 0;
    int64_t published_ms = 0;
    std::string title;
    std::string body;
};

namespace news {

int64_t Add(Connection& c, std::string_view title, std::string_view body, int64_t nowMs);
// Newest first.
std::vector<NewsItem> Newest(Connection& c, int64_t max);

}  // namespace news
}  // namespace backend
