// POST /v1/account/register, /v1/account/display-name and /v1/relay-ticket.

#include "platform/backend/account_store.h"
#include "platform/backend/error_codes.h"
#include "platform/backend/request_fields.h"
#include "platform/backend/service_context.h"
#include "platform/backend/text_rules.h"
#include "platform/ticket/relay_ticket.h"

namespace backend {

using nlohmann::json;

// Registers handlers that hold `ctx` by reference, so the context must outlive the router. The
// handlers check their input before touching the database and report a refusal by throwing
// ApiError, which BackendService::Handle turns into the answer. `call.player_id` is already
// resolved from the session token, since these routes ask for Access::Player.
void AddAccountRoutes(Router& router, ServiceContext& ctx) {
    router.Add(
        "POST", "/v1/account/register", Access::Player, Lane::PasswordHash,
        [&ctx](RouteCall& call) {
            json body = ParseBody(call.request);
            std::string email = RequireString(body, "email");
            std::string username = RequireString(body, "username");
            std::string password = RequireString(body, "password");
            if (!IsValidEmail(email)) throw ApiError(400, code::kInvalidEmail, "invalid e-mail");
            if (!IsValidUsername(username))
                throw ApiError(400, code::kInvalidUsername,
                               "user name must be 6 to 20 letters, digits or '_'");
            if (!IsValidPassword(password))
                throw ApiError(400, code::kInvalidPassword, "password must be 6 to 100 bytes");
            // Hash before taking the write lock: it is the slow part.
            std::string hash = ctx.hasher.Hash(password);
            // The checks and the update share one write, so no other registration can take the
            // name or e-mail in between. A throw from the lambda leaves before accounts::Register
            // has run.
            ctx.db.Write([&](Connection& c) {
                auto me = accounts::FindByPlayerId(c, call.player_id);
                if (!me) throw ApiError(401, code::kUnauthorized, "the account no longer exists");
                // A user name marks an account as registered. accounts::Register repeats this
                // condition in its WHERE clause.
                if (me->username)
                    throw ApiError(400, code::kAlreadyRegistered, "account already registered");
                // The e-mail is tested first, so a request with both values taken is told about
                // the e-mail.
                if (accounts::EmailInUse(c, email))
                    throw ApiError(409, code::kEmailInUse, "e-mail in use");
                if (accounts::FindByUsername(c, username))
                    throw ApiError(409, code::kUsernameInUse, "user name in use");
                accounts::Register(c, call.player_id, username, email, hash);
            });
            return json{{"player_id", call.player_id}, {"username", username}, {"email", email}};
        });

    router.Add("POST", "/v1/account/display-name", Access::Player, [&ctx](RouteCall& call) {
        json body = ParseBody(call.request);
        std::string name = RequireString(body, "display_name");
        if (!IsValidDisplayName(name))
            throw ApiError(400, code::kInvalidDisplayName,
                           "display name must be 1 to 64 bytes of text without control characters");
        ctx.db.Write([&](Connection& c) { accounts::SetDisplayName(c, call.player_id, name); });
        return json{{"display_name", name}};
    });

    // The relay knows players by user name; guests, who have none, by their
    // player id (32 hex digits, which no user name can be).
    router.Add("POST", "/v1/relay-ticket", Access::Player, [&ctx](RouteCall& call) {
        auto me =
            ctx.db.Read([&](Connection& c) { return accounts::FindByPlayerId(c, call.player_id); });
        if (!me) throw ApiError(401, code::kUnauthorized, "the account no longer exists");
        // This id goes both into the ticket and into the answer, so the two must stay the same
        // value.
        std::string userId = me->username.value_or(me->player_id);
        // Expiry is in whole Unix seconds: at 1,700,000,000,999 ms with a lifetime of 60 the
        // division drops the 999 ms and gives 1,700,000,060.
        int64_t expires = ctx.clock.NowUnixMs() / 1000 + ctx.settings.relay_ticket_lifetime_seconds;
        // The key is optional in the settings; dereferencing it relies on the BackendService
        // constructor, which throws when there is none.
        return json{{"user_id", userId},
                    {"ticket", ticket::Issue(*ctx.settings.relay_ticket_key, userId, expires)},
                    {"expires", expires}};
    });
}

}  // namespace backend
