#pragma once
// Reading a request's JSON body and query. Each failure is an ApiError 400
// that names the field, so handlers read fields and never check types.

#include "platform/backend/api_types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace backend {

// The body as a JSON object.
nlohmann::json ParseBody(const ApiRequest& request);

std::string RequireString(const nlohmann::json& body, const char* key);
bool RequireBool(const nlohmann::json& body, const char* key);
// Absent and null both give nothing.
std::optional<std::string> OptionalString(const nlohmann::json& body, const char* key);

// A whole number from the query, `fallback` when absent.
int64_t QueryInt(const ApiRequest& request, const char* key, int64_t fallback, int64_t lo,
                 int64_t hi);

}  // namespace backend
