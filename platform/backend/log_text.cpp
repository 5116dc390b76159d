/*
 * Copies at most `max` input bytes into a new string, escaping as it goes, so the result can be up
 * to four times as long as the cut input.
 */
#include "platform/backend/log_text.h"

#include <algorithm>

namespace backend {

std::string ForLog(std::string_view text, size_t max) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), max) + 8);
    for (size_t i = 0; i < text.size() && i < max; ++i) {
        // As a signed char, a byte from 0x80 up could be negative and index before kHex. Byte 0x1b
        // becomes \x1b.
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (text.size() > max) out += "...";
    return out;
}

}  // namespace backend
