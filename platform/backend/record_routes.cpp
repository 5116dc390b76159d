// GET and POST /v1/record: the account's cloud record.

#include "platform/backend/error_codes.h"
#include "platform/backend/record_store.h"
#include "platform/backend/request_fields.h"
#include "platform/backend/service_context.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace backend {
namespace {

using nlohmann::json;

constexpr size_t kMaxRecordBytes = 512 * 1024;
// POST refuses any other key, so a client cannot add entries of its own to the record.
constexpr std::array<std::string_view, 4> kKeys = {"save", "ver", "session", "count"};

// Keys the record does not hold are left out, not sent as null, so a player without a record gets
// an empty object.
json ToJson(const records::Record& record) {
    json data = json::object();
    for (auto& [k, v] : record) data[k] = v;
    return data;
}

}  // namespace

void AddRecordRoutes(Router& router, ServiceContext& ctx) {
    router.Add("GET", "/v1/record", Access::Player, [&ctx](RouteCall& call) {
        auto record = ctx.db.Read([&](Connection& c) { return records::Load(c, call.player_id); });
        return json{{"data", ToJson(record)}};
    });

    router.Add("POST", "/v1/record", Access::Player, [&ctx](RouteCall& call) {
        json body = ParseBody(call.request);
        auto it = body.find("data");
        if (it == body.end()) throw ApiError(400, code::kInvalidRequest, "missing field \"data\"");
        if (!it->is_object())
            throw ApiError(400, code::kInvalidRequest, "field \"data\" must be an object");
        records::Record update;
        // Every key and value is checked before the transaction opens, so a bad one leaves the
        // record as it was.
        for (auto& [key, value] : it->items()) {
            if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
                throw ApiError(400, code::kInvalidRequest, "unknown record key \"" + key + "\"");
            if (!value.is_string())
                throw ApiError(400, code::kInvalidRequest, "record values must be text");
            update[key] = value.get<std::string>();
        }
        auto save = update.find("save");
        // Leaving "save" out is allowed and keeps the stored one, since only the keys sent are
        // written.
        if (save != update.end() && save->second.empty())
            throw ApiError(400, code::kEmptySave, "\"save\" must not be empty");
        std::optional<std::string> expected = OptionalString(body, "expected_session");

        // Check and write in one transaction: no other write can slip between.
        // The check reads the stored session and sizes, not the values: this
        // runs where the writes queued behind it wait.
        ctx.db.Write([&](Connection& c) {
            records::Summary stored = records::Summarize(c, call.player_id);
            // The check applies only when the client names a session and a non-empty one is
            // stored. With "b" stored, expecting "a" gives 409 and the stored record, loaded in
            // this same transaction; sending no expected session overwrites it.
            if (expected && stored.session && !stored.session->empty() &&
                *stored.session != *expected)
                throw ApiError(409, code::kRecordConflict,
                               "the record was written by another session",
                               json{{"data", ToJson(records::Load(c, call.player_id))}});
            // New sizes replace the old ones of the same keys, so a replaced value is not counted
            // twice: 400 KiB stored under "save" and 300 KiB sent count as 300.
            for (auto& [k, v] : update) stored.bytes[k] = v.size();
            size_t bytes = 0;
            for (auto& [k, size] : stored.bytes) bytes += size;
            // Only values count, not key names, and exactly 512 KiB still fits. The test stands
            // before the first Put, so a record that is too large is refused with nothing written.
            if (bytes > kMaxRecordBytes)
                throw ApiError(413, code::kRecordTooLarge, "the record would exceed 512 KiB");
            for (auto& [k, v] : update) records::Put(c, call.player_id, k, v);
        });
        return json::object();
    });
}

}  // namespace backend
