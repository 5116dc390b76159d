#pragma once
// Method and path to handler. Patterns are literal segments and "{}" for one
// path parameter: "/v1/friends/{}". Paths arrive still percent-encoded; each
// segment is decoded on its own. A known path with an unsupported method is
// 405, and so is a method no route serves (TRACE, CONNECT, made-up verbs) on
// any path; otherwise an unknown path is 404.

#include "platform/backend/api_types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

enum class Access { Public, Player };

// Where a route's handler runs. The I/O threads answer what never waits;
// requests that use the database go to the database workers; password
// hashing has workers of its own, so a burst of it delays nothing else.
enum class Lane { Inline, Database, PasswordHash };

struct RouteCall {
    const ApiRequest& request;
    std::vector<std::string> params;  // the "{}" segments, in order
    std::string player_id;            // the token's account; empty on public routes
};

using RouteHandler = std::function<nlohmann::json(RouteCall&)>;

class Router {
public:
    void Add(std::string method, std::string_view pattern, Access access, RouteHandler handler) {
        Add(std::move(method), pattern, access, Lane::Database, std::move(handler));
    }
    void Add(std::string method, std::string_view pattern, Access access, Lane lane,
             RouteHandler handler);

    struct Match {
        const RouteHandler* handler = nullptr;
        Access access = Access::Public;
        Lane lane = Lane::Inline;  // an answer without a handler never waits
        std::vector<std::string> params;
        // When no handler: 404, or 405 with the methods the path allows (all
        // the server serves, for a method none serves on a path none has).
        int status = 404;
        std::string allow;
    };
    Match Find(std::string_view method, std::string_view path) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Access access;
        Lane lane;
        RouteHandler handler;
    };
    std::vector<Route> routes_;
    std::string all_methods_;  // "GET, POST, ...", in the order first added
};

}  // namespace backend
