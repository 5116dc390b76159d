/*
 * Takes a request through rate limits, routing and session lookup to a route handler, and turns
 * what goes wrong into a JSON error. The constructor wires the shared services into one context
 * and lets each route group register itself with the router. Handle is the outer layer that
 * catches exceptions, while Dispatch does the steps in order. Handlers return just the body; the
 * status stays at its default of 200.
 */
#include "platform/backend/backend_service.h"

#include "platform/backend/error_codes.h"
#include "platform/backend/log_text.h"
#include "platform/core/log.h"

#include <stdexcept>

namespace backend {
namespace {

ApiResponse TooMany() {
    ApiResponse r = ErrorResponse(429, code::kTooManyRequests, "too many requests");
    r.headers.emplace_back("Retry-After", "1");
    return r;
}

// Returns a view into `header`, so the request must stay alive while the token is used. The prefix
// is matched case-sensitively, and a missing or different one gives an empty token.
std::string_view BearerToken(std::string_view header) {
    constexpr std::string_view kPrefix = "Bearer ";
    if (header.substr(0, kPrefix.size()) != kPrefix) return {};
    return header.substr(kPrefix.size());
}

}  // namespace

// Members are initialised in the order the class declares them: `settings_` must come before the
// hasher and limiters that read it, and `context_` after the services it is given. Use `settings_`
// here, because the parameter has been moved from.
BackendService::BackendService(Database& db, ServerSettings settings, const Clock& clock,
                               RandomSource& random)
    : settings_(std::move(settings)),
      tokens_(clock, random),
      throttle_(clock),
      hasher_(settings_.password_hash),
      per_address_(clock, settings_.rate_per_address),
      per_token_(clock, settings_.rate_per_token),
      context_{db, settings_, clock, random, tokens_, throttle_, hasher_} {
    if (!settings_.relay_ticket_key)
        throw std::invalid_argument("the backend needs a relay ticket key");
    AddLoginRoutes(router_, context_);
    AddAccountRoutes(router_, context_);
    AddRecordRoutes(router_, context_);
    AddLeaderboardRoutes(router_, context_);
    AddNewsAndTimeRoutes(router_, context_);
    AddFriendRoutes(router_, context_);
}

ApiResponse BackendService::Handle(const ApiRequest& request) {
    try {
        return Dispatch(request);
    } catch (const ApiError& e) {
        // An ApiError is an intended answer, so it is passed on without logging. The catches below
        // log the detail and tell the client just "internal error".
        return ErrorResponse(e);
    } catch (const DatabaseError& e) {
        // SQLite's messages name tables and columns, never bound values.
        engine::Log::Errorf("backend: database failure on {} {}: {}", ForLog(request.method, 16),
                            ForLog(request.path), ForLog(e.what(), 500));
        return ErrorResponse(500, code::kInternal, "internal error");
    } catch (const std::exception& e) {
        engine::Log::Errorf("backend: failure on {} {}: {}", ForLog(request.method, 16),
                            ForLog(request.path), ForLog(e.what(), 500));
        return ErrorResponse(500, code::kInternal, "internal error");
    }
}

Lane BackendService::LaneFor(std::string_view method, std::string_view path) const {
    return router_.Find(method, path).lane;
}

ApiResponse BackendService::Dispatch(const ApiRequest& request) {
    // Charged before routing, so requests for unknown paths use up the address's allowance too.
    if (!per_address_.Allow(request.remote_address)) return TooMany();
    Router::Match match = router_.Find(request.method, request.path);
    if (!match.handler) {
        if (match.status == 405) {
            ApiResponse r = ErrorResponse(405, code::kMethodNotAllowed, "method not allowed");
            r.headers.emplace_back("Allow", match.allow);
            return r;
        }
        return ErrorResponse(404, code::kNotFound, "no such route");
    }
    RouteCall call{request, std::move(match.params), {}};
    if (match.access == Access::Player) {
        std::string_view token = BearerToken(request.authorization);
        auto player = tokens_.Resolve(token);
        if (!player)
            return ErrorResponse(401, code::kUnauthorized, "missing, wrong or expired token");
        // Counted after the token has resolved, so made-up tokens add no entries to this limiter.
        // The key is the token's hash rather than the token itself.
        if (!per_token_.Allow(SessionTokens::Hash(token))) return TooMany();
        call.player_id = std::move(*player);
    }
    ApiResponse response;
    response.body = (*match.handler)(call);
    return response;
}

}  // namespace backend
