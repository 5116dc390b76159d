#pragma once
// Method and path to handler. Patterns are literal segments and "{}" for one
// path parameter: "/v1/friends/{}". Paths arrive still percent-encoded; each
// segment is decoded on its own. A known path with an unsupported method is
// 405, an unknown path 404.

#include "platform/backend/api_types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

enum class Access { Public, Player };

struct RouteCall {
    const ApiRequest& request;
    std::vector<std::string> params;  // the "{}" segments, in order
    std::string player_id;            // the token's account; empty on public routes
};

using RouteHandler = std::function<nlohmann::json(RouteCall&)>;

class Router {
public:
    void Add(std::string method, std::string_view pattern, Access access, RouteHandler handler);

    struct Match {
        const RouteHandler* handler = nullptr;
        Access access = Access::Public;
        std::vector<std::string> params;
        // When no handler: 404, or 405 with the methods the path allows.
        int status = 404;
        std::string allow;
    };
    Match Find(std::string_view method, std::string_view path) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Access access;
        RouteHandler handler;
    };
    std::vector<Route> routes_;
};

}  // namespace backend
