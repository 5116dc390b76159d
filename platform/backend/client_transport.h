#pragma once
// The client's HTTP exchange with the server, used only on the client's
// worker thread: one call in, a Status and the JSON body out. It holds the
// session token, which never leaves the worker.

#include "platform/backend/client_results.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace httplib {
class Client;
}

namespace backend {

struct Exchange {
    Status status;
    nlohmann::json body;  // the answer's JSON object; empty when there was none
};

class ClientTransport {
public:
    ClientTransport(const std::string& baseUrl, int timeoutMs);
    ~ClientTransport();

    // `body` is sent as JSON unless null. With `authorized`, the session token
    // goes along; a 401 for it forgets the token.
    Exchange Call(const char* method, const std::string& path, const nlohmann::json& body,
                  bool authorized);

    void SetToken(std::string token) { token_ = std::move(token); }
    // Thread-safe: aborts a call under way (used when the client goes away).
    void Abort();

private:
    std::unique_ptr<httplib::Client> http_;
    std::string token_;
};

// One path segment, percent-encoded so that no caller's text can change the
// route.
std::string EncodePathSegment(std::string_view text);

}  // namespace backend
