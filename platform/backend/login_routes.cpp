// POST /v1/login/custom and /v1/login/password.

#include "platform/backend/account_store.h"
#include "platform/backend/database.h"
#include "platform/backend/error_codes.h"
#include "platform/backend/request_fields.h"
#include "platform/backend/service_context.h"
#include "platform/backend/text_rules.h"

#include <sodium.h>

namespace backend {
namespace {

using nlohmann::json;

json OrNull(const std::optional<std::string>& v) {
    return v ? json(*v) : json(nullptr);
}

// Both logins call this right after parsing, so a request for another title ends before any
// lookup, hashing or throttle count.
void CheckTitle(const ServiceContext& ctx, const json& body) {
    if (RequireString(body, "title_id") != ctx.settings.title_id)
        throw ApiError(400, code::kWrongTitle, "unknown title_id");
}

// The custom id is a login secret, so the database keeps only its hash.
std::string CustomIdHash(const std::string& customId) {
    unsigned char out[crypto_generichash_BYTES];
    // The hash takes no key and no salt: the account is found by this value, so the same id must
    // give the same hash at each login.
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(customId.data()),
                       customId.size(), nullptr, 0);
    // Two digits for each byte and the terminating zero: 32 bytes need 65 characters.
    char hex[sizeof out * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return hex;
}

// Shared by both logins, so an unknown custom id, an unknown user and a wrong password all read
// the same.
const char kLoginFailed[] = "unknown user or wrong password";

}  // namespace

void AddLoginRoutes(Router& router, ServiceContext& ctx) {
    router.Add("POST", "/v1/login/custom", Access::Public, [&ctx](RouteCall& call) {
        json body = ParseBody(call.request);
        CheckTitle(ctx, body);
        std::string customId = RequireString(body, "custom_id");
        bool create = RequireBool(body, "create");
        if (!IsValidCustomId(customId))
            throw ApiError(400, code::kInvalidCustomId,
                           "custom_id must be 16 to 128 bytes of printable ASCII");
        std::string hash = CustomIdHash(customId);

        struct Found {
            Account account;
            bool created;
        };
        // A returning player's login only reads, so it never waits for the
        // writes under way. Creating an account writes, and reads the account
        // when another login made it since. The new id is made before, so the
        // writes queued behind this one do not wait for it.
        auto existing =
            ctx.db.Read([&](Connection& c) { return accounts::FindByCustomIdHash(c, hash); });
        // With `create` false an unknown id is a failed login, and nothing is written.
        if (!existing && !create) throw ApiError(401, code::kLoginFailed, kLoginFailed);
        // The empty Account only fills the place until the block below replaces it; a found
        // account is reported with `created` false.
        Found found{existing.value_or(Account{}), false};
        if (!existing) {
            int64_t now = ctx.clock.NowUnixMs();
            Account fresh{accounts::NewPlayerId(now, ctx.random), {}, {}, {}, {}};
            // Two first logins with one id can both find nothing in the read above. The first to
            // write gets true from Create and answers `created` true. The second gets false, finds
            // the first one's account and answers with that id and `created` false; its own fresh
            // id is dropped.
            found = ctx.db.Write([&](Connection& c) -> Found {
                if (accounts::Create(c, fresh.player_id, hash, now)) return {fresh, true};
                if (auto account = accounts::FindByCustomIdHash(c, hash)) return {*account, false};
                throw DatabaseError("an account neither made nor found");
            });
        }
        // The token is issued after the write has returned, so a login whose write throws gets
        // none.
        return json{{"session_token", ctx.tokens.Issue(found.account.player_id)},
                    {"player_id", found.account.player_id},
                    {"created", found.created},
                    {"username", OrNull(found.account.username)},
                    {"email", OrNull(found.account.email)}};
    });

    router.Add("POST", "/v1/login/password", Access::Public, Lane::PasswordHash,
               [&ctx](RouteCall& call) {
                   json body = ParseBody(call.request);
                   CheckTitle(ctx, body);
                   std::string username = RequireString(body, "username");
                   std::string password = RequireString(body, "password");
                   // This comes before the name is checked or looked up, so malformed and unknown
                   // names are counted like real ones, and a refused attempt costs neither a read
                   // nor a hash.
                   LoginThrottle::Attempt attempt = ctx.throttle.Begin(username);
                   if (!attempt.allowed) {
                       // Retry-After takes whole seconds, so the wait is rounded up: 1 ms gives 1
                       // and 1001 ms gives 2. Rounding down would call the client back while the
                       // name is still locked.
                       int64_t seconds = (attempt.retry_after_ms + 999) / 1000;
                       throw ApiError(429, code::kTooManyRequests,
                                      "too many failed logins for this user name; try again later")
                           .WithHeader("Retry-After", std::to_string(seconds));
                   }

                   std::optional<Account> account;
                   // A malformed name skips the read but still goes on to the hashing below, as an
                   // unknown one does.
                   if (IsValidUsername(username))
                       account = ctx.db.Read(
                           [&](Connection& c) { return accounts::FindByUsername(c, username); });
                   // Unknown users cost the same hashing time and get the same answer as
                   // wrong passwords.
                   bool ok = false;
                   // An account without a password hash, such as one just made by a custom id
                   // login, is treated like an unknown user.
                   if (account && account->password_hash)
                       ok = ctx.hasher.Verify(*account->password_hash, password);
                   else
                       ctx.hasher.VerifyNothing(password);
                   // A failure was counted when the attempt began.
                   if (!ok) throw ApiError(401, code::kLoginFailed, kLoginFailed);
                   // Begin has already counted this login as a failure. Without this call, five
                   // correct logins with less than fifteen minutes between them would lock the
                   // name.
                   ctx.throttle.Succeeded(username);
                   return json{{"session_token", ctx.tokens.Issue(account->player_id)},
                               {"player_id", account->player_id},
                               {"username", *account->username}};
               });
}

}  // namespace backend
