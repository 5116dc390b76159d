#include "platform/backend/router.h"

namespace backend {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding happens per segment, after splitting, so that an encoded
// '/' inside a parameter stays inside it.
std::string DecodeSegment(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        int hi = 0, lo = 0;
        if (s[i] == '%' && i + 2 < s.size() && (hi = HexValue(s[i + 1])) >= 0 &&
            (lo = HexValue(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> out;
    if (path.empty() || path[0] != '/') return out;
    size_t i = 1;
    while (true) {
        size_t j = path.find('/', i);
        out.push_back(DecodeSegment(path.substr(i, j == std::string_view::npos ? j : j - i)));
        if (j == std::string_view::npos) break;
        i = j + 1;
    }
    return out;
}

}  // namespace

void Router::Add(std::string method, std::string_view pattern, Access access,
                 RouteHandler handler) {
    routes_.push_back(Route{std::move(method), Split(pattern), access, std::move(handler)});
}

Router::Match Router::Find(std::string_view method, std::string_view path) const {
    Match match;
    auto segments = Split(path);
    if (segments.empty()) return match;
    // HEAD is answered like GET by the HTTP layer.
    std::string_view wanted = method == "HEAD" ? std::string_view("GET") : method;
    for (const Route& route : routes_) {
        if (route.segments.size() != segments.size()) continue;
        std::vector<std::string> params;
        bool same = true;
        for (size_t i = 0; i < segments.size() && same; ++i) {
            if (route.segments[i] == "{}") {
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
            match.params = std::move(params);
            return match;
        }
        match.status = 405;
        if (!match.allow.empty()) match.allow += ", ";
        match.allow += route.method;
    }
    return match;
}

}  // namespace backend
