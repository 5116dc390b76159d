// POST /v1/statistics, GET /v1/leaderboards/{name} and /v1/leaderboards/{name}/me.

#include "platform/backend/error_codes.h"
#include "platform/backend/request_fields.h"
#include "platform/backend/service_context.h"
#include "platform/backend/statistics_store.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace backend {
namespace {

using nlohmann::json;

// Every entry becomes one Post inside a single write transaction, so this cap bounds how long one
// request can hold it.
constexpr size_t kMaxPerPost = 32;

// The boards the settings name.
bool Known(const ServiceContext& ctx, std::string_view name) {
    const auto& names = ctx.settings.leaderboards;
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The result refers into call.params, so it is valid only as long as the call. Both GET routes
// come through here first, so an unknown board ends in 404 before the database is read.
const std::string& BoardName(const ServiceContext& ctx, const RouteCall& call) {
    if (!Known(ctx, call.params[0]))
        throw ApiError(404, code::kUnknownLeaderboard, "unknown leaderboard");
    return call.params[0];
}

// Clamps only what is sent out: POST hands the full 64-bit value to the store, and a row with
// 3000000000 shows 2147483647.
int64_t Clamp32(int64_t v) {
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max());
}

json RowJson(const BoardRow& r) {
    return json{{"position", r.position},
                {"player_id", r.player_id},
                {"display_name", r.display_name ? json(*r.display_name) : json(nullptr)},
                {"value", Clamp32(r.value)}};
}

[[noreturn]] void BadStatistic(const std::string& why) {
    throw ApiError(400, code::kInvalidStatistic, why);
}

}  // namespace

void AddLeaderboardRoutes(Router& router, ServiceContext& ctx) {
    // The whole list is checked before the transaction opens, so one bad entry refuses the request
    // and nothing of it is written.
    router.Add("POST", "/v1/statistics", Access::Player, [&ctx](RouteCall& call) {
        json body = ParseBody(call.request);
        auto list = body.find("statistics");
        if (list == body.end() || !list->is_array())
            throw ApiError(400, code::kInvalidRequest, "field \"statistics\" must be a list");
        if (list->size() > kMaxPerPost) BadStatistic("too many statistics in one request");
        std::vector<std::pair<std::string, int64_t>> updates;
        for (const json& item : *list) {
            if (!item.is_object()) BadStatistic("each statistic must be {\"name\", \"value\"}");
            auto name = item.find("name");
            auto value = item.find("value");
            // The type test must come before get<std::string>(), which throws the JSON library's
            // own error on a value that is not text.
            if (name == item.end() || !name->is_string() || !Known(ctx, name->get<std::string>()))
                BadStatistic("unknown statistic name");
            // The parser keeps non-negative integers as unsigned, and is_number_integer() accepts
            // those too. Without the second test 9223372036854775808 would turn negative in
            // get<int64_t>(). A value written as 1.0 is a float and is refused.
            if (value == item.end() || !value->is_number_integer() ||
                (value->is_number_unsigned() &&
                 value->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
                BadStatistic("statistic values must be 64-bit whole numbers");
            updates.emplace_back(name->get<std::string>(), value->get<int64_t>());
        }
        // One clock reading serves the whole list. A name listed twice is posted twice, in list
        // order, with the same time.
        int64_t now = ctx.clock.NowUnixMs();
        ctx.db.Write([&](Connection& c) {
            for (auto& [name, value] : updates)
                statistics::Post(c, call.player_id, name, value, now);
        });
        return json::object();
    });

    router.Add("GET", "/v1/leaderboards/{}", Access::Public, [&ctx](RouteCall& call) {
        const std::string& name = BoardName(ctx, call);
        int64_t start = QueryInt(call.request, "start", 0, 0, 1000000000);
        int64_t max = QueryInt(call.request, "max", 10, 1, 100);
        auto rows =
            ctx.db.Read([&](Connection& c) { return statistics::Top(c, name, start, max); });
        json out = json::array();
        for (auto& r : rows) out.push_back(RowJson(r));
        return json{{"rows", out}};
    });

    router.Add("GET", "/v1/leaderboards/{}/me", Access::Player, [&ctx](RouteCall& call) {
        const std::string& name = BoardName(ctx, call);
        auto row =
            ctx.db.Read([&](Connection& c) { return statistics::Own(c, name, call.player_id); });
        json out = json::array();
        // A player without a row gets an empty list, not an error, so both GET routes answer in
        // the same shape.
        if (row) out.push_back(RowJson(*row));
        return json{{"rows", out}};
    });
}

}  // namespace backend
