#pragma once
// Small helpers for reporting positions in XML resources.

#include <cstddef>
#include <string_view>

namespace xmltext {

// 1-based line of a byte offset into the text (offsets past the end count as
// the last line).
inline size_t LineOf(std::string_view text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    size_t line = 1;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace xmltext
