#pragma once
// One HTTP exchange as the route handlers see it, independent of the HTTP
// library. Handlers answer with a JSON body or throw ApiError.

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace backend {

struct ApiRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // as sent, still percent-encoded, without the query
    std::map<std::string, std::string> query;
    std::string authorization;  // the Authorization header, if any
    std::string body;
    std::string remote_address;
};

struct ApiResponse {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();
    std::vector<std::pair<std::string, std::string>> headers;
};

// A failure answer: {"code": code, "error": message} plus any `extra` keys.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, int code, const std::string& message,
             nlohmann::json extra = nlohmann::json::object())
        : std::runtime_error(message), status_(status), code_(code), extra_(std::move(extra)) {}

    int status() const { return status_; }
    int code() const { return code_; }
    const nlohmann::json& extra() const { return extra_; }
    // Headers the answer carries, such as Retry-After.
    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
    ApiError& WithHeader(std::string name, std::string value) {
        headers_.emplace_back(std::move(name), std::move(value));
        return *this;
    }

private:
    int status_;
    int code_;
    nlohmann::json extra_;
    std::vector<std::pair<std::string, std::string>> headers_;
};

ApiResponse ErrorResponse(int status, int code, const std::string& message);
ApiResponse ErrorResponse(const ApiError& error);

}  // namespace backend
