#pragma once
// Texts carry the placeholders "[a]" and "[b]"; callers fill them by plain
// replacement of every occurrence.

#include <string>
#include <string_view>

inline void ReplacePlaceholder(std::string& text, std::string_view placeholder,
                               std::string_view value) {
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}
