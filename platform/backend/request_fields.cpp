/*
 * Turns untyped request data into checked C++ values, throwing ApiError 400 through Invalid at the
 * first failure. ParseBody comes first, since the body readers expect the object it returns;
 * QueryInt works on the query map and needs no body.
 */
#include "platform/backend/request_fields.h"

#include "platform/backend/error_codes.h"

#include <charconv>

namespace backend {
namespace {

using nlohmann::json;

[[noreturn]] void Invalid(const std::string& message) {
    throw ApiError(400, code::kInvalidRequest, message);
}

// The reference points into body, so it is valid just while body lives unchanged.
const json& Field(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end()) Invalid(std::string("missing field \"") + key + "\"");
    return *it;
}

}  // namespace

json ParseBody(const ApiRequest& request) {
    // From the bytes rather than the string: the parser reads a pointer range
    // faster than string iterators (a fifth less time for a 2 KiB save).
    const char* text = request.body.data();
    // The last argument turns parse exceptions off; bad input, an empty body included, comes back
    // as a discarded value.
    json body = json::parse(text, text + request.body.size(), nullptr, false);
    if (body.is_discarded()) Invalid("the body is not valid JSON");
    if (!body.is_object()) Invalid("the body must be a JSON object");
    return body;
}

std::string RequireString(const json& body, const char* key) {
    const json& v = Field(body, key);
    if (!v.is_string()) Invalid(std::string("field \"") + key + "\" must be text");
    return v.get<std::string>();
}

bool RequireBool(const json& body, const char* key) {
    const json& v = Field(body, key);
    if (!v.is_boolean()) Invalid(std::string("field \"") + key + "\" must be true or false");
    return v.get<bool>();
}

std::optional<std::string> OptionalString(const json& body, const char* key) {
    // Looks the key up itself because Field would throw when it is absent.
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) Invalid(std::string("field \"") + key + "\" must be text");
    return it->get<std::string>();
}

int64_t QueryInt(const ApiRequest& request, const char* key, int64_t fallback, int64_t lo,
                 int64_t hi) {
    auto it = request.query.find(key);
    if (it == request.query.end()) return fallback;
    const std::string& text = it->second;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use: "12x" yields 12 with end at the x, so
    // end must reach the end of the text. A number too big for int64_t sets ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo ||
        value > hi)
        Invalid(std::string("query \"") + key + "\" must be a whole number from " +
                std::to_string(lo) + " to " + std::to_string(hi));
    return value;
}

}  // namespace backend
