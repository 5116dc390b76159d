/*
 * Matches a request's method and path against routes in the order they were added; the first full
 * match wins. Add and Find both cut paths with Split, so patterns and requests are compared as
 * lists of decoded segments. Match::handler points into routes_, so a later Add can leave it
 * dangling; add the routes before serving.
 */
#include "platform/backend/router.h"

#include "platform/backend/url_text.h"

namespace backend {
namespace {

// Cutting before decoding keeps an encoded slash inside its segment: "/a/b%2Fc" gives "a" and
// "b/c". A trailing slash adds an empty last segment, and a path without a leading slash gives
// none.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> out;
    if (path.empty() || path[0] != '/') return out;
    size_t i = 1;
    while (true) {
        size_t j = path.find('/', i);
        out.push_back(PercentDecode(path.substr(i, j == std::string_view::npos ? j : j - i)));
        if (j == std::string_view::npos) break;
        i = j + 1;
    }
    return out;
}

}  // namespace

void Router::Add(std::string method, std::string_view pattern, Access access, Lane lane,
                 RouteHandler handler) {
    bool known = false;
    for (const Route& route : routes_) known = known || route.method == method;
    if (!known) all_methods_ += (all_methods_.empty() ? "" : ", ") + method;
    routes_.push_back(Route{std::move(method), Split(pattern), access, lane, std::move(handler)});
}

Router::Match Router::Find(std::string_view method, std::string_view path) const {
    Match match;
    // HEAD is answered like GET by the HTTP layer.
    std::string_view wanted = method == "HEAD" ? std::string_view("GET") : method;
    bool served = false;
    for (const Route& route : routes_) served = served || route.method == wanted;
    auto segments = Split(path);
    for (const Route& route : routes_) {
        if (route.segments.size() != segments.size()) continue;
        std::vector<std::string> params;
        bool same = true;
        for (size_t i = 0; i < segments.size() && same; ++i) {
            if (route.segments[i] == "{}") {
                // "/v1/friends/" has as many segments as "/v1/friends/{}", but its empty last one
                // must not become a parameter.
                if (segments[i].empty()) same = false;
                params.push_back(segments[i]);
            } else {
                same = route.segments[i] == segments[i];
            }
        }
        if (!same) continue;
        if (route.method == wanted) {
            match.handler = &route.handler;
            match.access = route.access;
            match.lane = route.lane;
            match.params = std::move(params);
            return match;
        }
        // The path fits but the method doesn't; the search goes on, since a later route may serve
        // it.
        match.status = 405;
        if (!match.allow.empty()) match.allow += ", ";
        match.allow += route.method;
    }
    if (!served && match.allow.empty()) {
        match.status = 405;
        match.allow = all_methods_;
    }
    return match;
}

}  // namespace backend
