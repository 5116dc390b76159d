// GET /v1/news and /v1/time, both public.

#include "platform/backend/iso_time.h"
#include "platform/backend/news_store.h"
#include "platform/backend/request_fields.h"
#include "platform/backend/service_context.h"

namespace backend {

using nlohmann::json;

void AddNewsAndTimeRoutes(Router& router, ServiceContext& ctx) {
    router.Add("GET", "/v1/news", Access::Public, [&ctx](RouteCall& call) {
        int64_t max = QueryInt(call.request, "max", 10, 1, 100);
        // The items are returned out of the read, so the JSON is built after the transaction has
        // ended.
        auto items = ctx.db.Read([&](Connection& c) { return news::Newest(c, max); });
        json out = json::array();
        // The id goes out as text, because clients that hold numbers as doubles lose exactness
        // above 2^53. The body is a JSON string too, so a client parses it a second time to get
        // the object.
        for (auto& item : items)
            out.push_back(json{{"news_id", std::to_string(item.news_id)},
                               {"timestamp", IsoUtc(item.published_ms)},
                               {"title", item.title},
                               {"body", item.body}});
        return json{{"news", out}};
    });

    // Answered on the I/O thread: it needs nothing that can wait.
    router.Add("GET", "/v1/time", Access::Public, Lane::Inline, [&ctx](RouteCall&) {
        // Both fields come from one reading, so they name the same millisecond.
        int64_t now = ctx.clock.NowUnixMs();
        return json{{"time", IsoUtc(now)}, {"unix_ms", now}};
    });
}

}  // namespace backend
