#pragma once
// Application version texts ("1.2.10"): decimal numbers separated by dots,
// compared part by part as numbers, so "1.2.10" is older than "1.3.0". A
// missing part counts as 0 ("1.2" equals "1.2.0"). A text that is not such a
// version (empty, a letter, an empty part, a part too long to be a number)
// cannot be ordered and compares equal to anything.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace appversion {

// The numbers of a version text, or none when it is not one.
std::optional<std::vector<uint32_t>> Parse(std::string_view text);

// Negative when a is older than b, positive when newer, 0 when equal or
// when either cannot be read.
int Compare(std::string_view a, std::string_view b);

}  // namespace appversion
