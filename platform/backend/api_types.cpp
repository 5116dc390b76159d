/*
 * Builds JSON error answers, either from plain values or from an ApiError with its headers.
 */
#include "platform/backend/api_types.h"

namespace backend {

ApiResponse ErrorResponse(int status, int code, const std::string& message) {
    ApiResponse r;
    r.status = status;
    r.body = {{"code", code}, {"error", message}};
    return r;
}

ApiResponse ErrorResponse(const ApiError& error) {
    ApiResponse r = ErrorResponse(error.status(), error.code(), error.what());
    // Extras are merged last, so an extra named "code" or "error" would replace the standard one.
    for (auto& [k, v] : error.extra().items()) r.body[k] = v;
    r.headers = error.headers();
    return r;
}

}  // namespace backend
