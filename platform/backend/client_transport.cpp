/*
 * Turns one API call into one HTTP request and folds each outcome into an Exchange. Call() builds
 * the request, sends it and then sorts the result: no answer, a 200 with a JSON object, a 200
 * without one, or a refusal with its code and text. The session token is the only state kept
 * between calls. SetToken() stores it, authorized calls send it, and a 401 to such a call clears
 * it.
 */
#include "platform/backend/client_transport.h"

#include "platform/backend/error_codes.h"

#include <httplib.h>

namespace backend {

ClientTransport::ClientTransport(const std::string& baseUrl, int timeoutMs)
    : http_(std::make_unique<httplib::Client>(baseUrl)) {
    // The timeout is split into whole seconds and the rest in microseconds: 2500 ms becomes 2 s
    // and 500000 µs.
    auto seconds = static_cast<time_t>(timeoutMs / 1000);
    auto micros = static_cast<time_t>((timeoutMs % 1000) * 1000);
    http_->set_connection_timeout(seconds, micros);
    http_->set_read_timeout(seconds, micros);
    http_->set_write_timeout(seconds, micros);
    http_->set_keep_alive(true);
    http_->set_tcp_nodelay(true);
    // Paths are encoded here, segment by segment.
    http_->set_url_encode(false);
}

ClientTransport::~ClientTransport() = default;

void ClientTransport::Abort() {
    http_->stop();
}

Exchange ClientTransport::Call(const char* method, const std::string& path,
                               const nlohmann::json& body, bool authorized) {
    httplib::Request req;
    req.method = method;
    req.path = path;
    if (authorized && !token_.empty()) req.set_header("Authorization", "Bearer " + token_);
    if (!body.is_null()) {
        // With the replace handler, invalid UTF-8 in a string goes out as U+FFFD; the default
        // handler would throw.
        req.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        req.set_header("Content-Type", "application/json");
    }
    Exchange out;
    httplib::Result res = http_->send(req);
    if (!res) {
        out.status.code = code::kTransportFailure;
        out.status.error = "no answer from the backend: " + httplib::to_string(res.error());
        return out;
    }
    out.status.http_status = res->status;
    // The last argument turns exceptions off: malformed text comes back as a discarded value, and
    // out.body then stays null.
    nlohmann::json parsed = nlohmann::json::parse(res->body, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) out.body = std::move(parsed);

    if (res->status == 200) {
        if (!out.body.is_object()) {
            out.status.code = code::kBadResponse;
            out.status.error = "the backend's answer is not a JSON object";
        }
        return out;
    }
    auto c = out.body.is_object() ? out.body.find("code") : out.body.end();
    auto e = out.body.is_object() ? out.body.find("error") : out.body.end();
    // A refusal must end up with a non-zero code, so a code that is missing, not an integer or 0
    // is replaced by kBadResponse.
    bool hasCode = out.body.is_object() && c != out.body.end() && c->is_number_integer() &&
                   c->get<int64_t>() != 0;
    out.status.code = hasCode ? c->get<int>() : code::kBadResponse;
    out.status.error = out.body.is_object() && e != out.body.end() && e->is_string()
                           ? e->get<std::string>()
                           : "HTTP status " + std::to_string(res->status);
    // A 401 to a call without authorization, such as a wrong password, leaves a stored token
    // alone.
    if (authorized && res->status == 401) token_.clear();
    return out;
}

// Everything but ASCII letters, digits, '-' and '_' is encoded, the dot included: "a/b" becomes
// "a%2Fb" and ".." becomes "%2E%2E".
std::string EncodePathSegment(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Without the cast, a byte above 127 could be negative and index outside kHex.
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace backend
