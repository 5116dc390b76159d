#pragma once
// The parts of a request target: percent-decoding and the query string.

#include <map>
#include <string>
#include <string_view>

namespace backend {

// Decodes %XX escapes; a '%' without two hex digits stays as it is. With
// `plusIsSpace` (query strings) '+' is a space.
std::string PercentDecode(std::string_view text, bool plusIsSpace = false);

// "a=1&b=x%20y" -> {a: "1", b: "x y"}. The first of repeated keys wins; a
// key without '=' has an empty value.
std::map<std::string, std::string> ParseQuery(std::string_view query);

}  // namespace backend
