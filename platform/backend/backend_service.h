#pragma once
// The backend API without the HTTP transport: one ApiRequest in, one
// ApiResponse out. It applies the per-address and per-token rate limits,
// resolves the session token of player routes, and turns every failure into
// a JSON error answer. Thread-safe: the HTTP layer calls it from many threads.
// Client text it logs (method, path) is escaped first.

#include "platform/backend/api_types.h"
#include "platform/backend/clock.h"
#include "platform/backend/database.h"
#include "platform/backend/login_throttle.h"
#include "platform/backend/password_hasher.h"
#include "platform/backend/random_source.h"
#include "platform/backend/rate_limiter.h"
#include "platform/backend/router.h"
#include "platform/backend/server_settings.h"
#include "platform/backend/service_context.h"
#include "platform/backend/session_tokens.h"

namespace backend {

class BackendService {
public:
    // `settings` must carry a relay ticket key. Throws std::invalid_argument
    // otherwise.
    BackendService(Database& db, ServerSettings settings, const Clock& clock, RandomSource& random);

    ApiResponse Handle(const ApiRequest& request);
    // Where Handle() should run for this request (see Lane).
    Lane LaneFor(std::string_view method, std::string_view path) const;

    const PasswordHasher& hasher() const { return hasher_; }

private:
    ApiResponse Dispatch(const ApiRequest& request);

    ServerSettings settings_;
    SessionTokens tokens_;
    LoginThrottle throttle_;
    PasswordHasher hasher_;
    RateLimiter per_address_;
    RateLimiter per_token_;
    ServiceContext context_;
    Router router_;
};

}  // namespace backend
