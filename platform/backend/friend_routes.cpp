// GET and POST /v1/friends, DELETE /v1/friends/{player_id}: the caller's own
// one-way list.

#include "platform/backend/account_store.h"
#include "platform/backend/error_codes.h"
#include "platform/backend/friend_store.h"
#include "platform/backend/request_fields.h"
#include "platform/backend/service_context.h"
#include "platform/backend/text_rules.h"

namespace backend {
namespace {

using nlohmann::json;

constexpr int64_t kMaxFriends = 100;

// A missing display name is sent as an explicit null, so the key is present in each entry.
json FriendJson(const FriendRow& f) {
    return json{{"player_id", f.player_id},
                {"username", f.username},
                {"display_name", f.display_name ? json(*f.display_name) : json(nullptr)}};
}

}  // namespace

// The handlers keep a reference to ctx, so it must outlive the router's use of them.
void AddFriendRoutes(Router& router, ServiceContext& ctx) {
    router.Add("GET", "/v1/friends", Access::Player, [&ctx](RouteCall& call) {
        auto list = ctx.db.Read([&](Connection& c) { return friends::List(c, call.player_id); });
        json out = json::array();
        for (auto& f : list) out.push_back(FriendJson(f));
        return json{{"friends", out}};
    });

    router.Add("POST", "/v1/friends", Access::Player, [&ctx](RouteCall& call) {
        json body = ParseBody(call.request);
        std::string username = RequireString(body, "username");
        // The checks and the insert share one write transaction, so no other write can slip in
        // between them and make a check stale. An ApiError thrown inside undoes this call's
        // statements and reaches the router's caller. Since the work may run more than once, it
        // must not change anything outside the database.
        FriendRow added = ctx.db.Write([&](Connection& c) {
            auto me = accounts::FindByPlayerId(c, call.player_id);
            if (!me || !me->username)
                throw ApiError(403, code::kNoUsername, "register a user name to add friends");
            std::optional<Account> other;
            // A malformed name skips the lookup and gets the same 404 as an unknown one.
            if (IsValidUsername(username)) other = accounts::FindByUsername(c, username);
            if (!other) throw ApiError(404, code::kUnknownUser, "unknown user");
            if (other->player_id == call.player_id)
                throw ApiError(400, code::kFriendIsSelf, "cannot add yourself");
            // Checked before the limit, so adding an existing friend to a full list reports
            // kAlreadyFriend.
            if (friends::Has(c, call.player_id, other->player_id))
                throw ApiError(409, code::kAlreadyFriend, "already a friend");
            // With 99 friends the insert goes ahead and makes 100; with 100 it is refused.
            if (friends::Count(c, call.player_id) >= kMaxFriends)
                throw ApiError(409, code::kFriendListFull, "the friend list is full");
            friends::Add(c, call.player_id, other->player_id, ctx.clock.NowUnixMs());
            // The account was found by its user name, so the optional holds a value here.
            return FriendRow{other->player_id, *other->username, other->display_name};
        });
        return json{{"friend", FriendJson(added)}};
    });

    router.Add("DELETE", "/v1/friends/{}", Access::Player, [&ctx](RouteCall& call) {
        bool removed = ctx.db.Write(
            [&](Connection& c) { return friends::Remove(c, call.player_id, call.params[0]); });
        // An id that is unknown or malformed simply matches no row and ends here too. Throwing
        // after the write is fine because nothing was deleted.
        if (!removed) throw ApiError(404, code::kNotAFriend, "not a friend");
        return json::object();
    });
}

}  // namespace backend
