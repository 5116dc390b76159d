#pragma once
// UTF-8 text split into code points, for text operations that work per
// character (Korean, Japanese and Chinese letters are several bytes each).

#include <string>
#include <string_view>
#include <vector>

namespace utf8 {

// The text's characters, each as its own UTF-8 byte sequence. A byte that
// does not start a valid sequence becomes U+FFFD, so the result is always
// valid UTF-8.
std::vector<std::string> SplitCodePoints(std::string_view text);

// The UTF-8 bytes of one code point (invalid ones give U+FFFD).
std::string Encode(char32_t codePoint);

}  // namespace utf8
