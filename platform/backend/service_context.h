#pragma once
// What the route handlers share: the database, the settings, the clock and
// randomness, and the server's in-memory state (sessions, login throttle).

#include "platform/backend/clock.h"
#include "platform/backend/database.h"
#include "platform/backend/login_throttle.h"
#include "platform/backend/password_hasher.h"
#include "platform/backend/random_source.h"
#include "platform/backend/router.h"
#include "platform/backend/server_settings.h"
#include "platform/backend/session_tokens.h"

namespace backend {

struct ServiceContext {
    Database& db;
    const ServerSettings& settings;
    const Clock& clock;
    RandomSource& random;
    SessionTokens& tokens;
    LoginThrottle& throttle;
    const PasswordHasher& hasher;
};

// Each adds its routes; handlers keep a reference to `context`.
void AddLoginRoutes(Router& router, ServiceContext& context);
void AddAccountRoutes(Router& router, ServiceContext& context);
void AddRecordRoutes(Router& router, ServiceContext& context);
void AddLeaderboardRoutes(Router& router, ServiceContext& context);
void AddNewsAndTimeRoutes(Router& router, ServiceContext& context);
void AddFriendRoutes(Router& router, ServiceContext& context);

}  // namespace backend
