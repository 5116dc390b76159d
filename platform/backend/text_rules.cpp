/*
 * Accepts or refuses the texts a client sends, by byte length and by content, and folds ASCII
 * case. The e-mail and display name checks both end in IsCleanUtf8, which decodes one code point
 * at a time and stops at the first bad one.
 */
#include "platform/backend/text_rules.h"

#include <algorithm>
#include <cstdint>

namespace backend {

bool IsValidCustomId(std::string_view id) {
    if (id.size() < 16 || id.size() > 128) return false;
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7e).
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool IsValidUsername(std::string_view name) {
    if (name.size() < 6 || name.size() > 20) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

bool IsValidPassword(std::string_view password) {
    // The content is not looked at; two characters of three bytes each already reach the minimum.
    return password.size() >= 6 && password.size() <= 100;
}

bool IsValidEmail(std::string_view email) {
    if (email.size() < 3 || email.size() > 254) return false;
    size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == email.size()) return false;
    if (email.find('@', at + 1) != std::string_view::npos) return false;
    // Tested here because IsCleanUtf8 lets the space, 0x20, through.
    if (email.find(' ') != std::string_view::npos) return false;
    return IsCleanUtf8(email);
}

bool IsValidDisplayName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && IsCleanUtf8(name);
}

bool IsCleanUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xe0) == 0xc0) {
            cp = b & 0x1f;
            len = 2;
        } else if ((b & 0xf0) == 0xe0) {
            cp = b & 0x0f;
            len = 3;
        } else if ((b & 0xf8) == 0xf0) {
            cp = b & 0x07;
            len = 4;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused before the loop below could read
        // past it.
        if (i + len > text.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xc0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (c & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum is looked up by sequence length: C0 AF decodes to 0x2F, below the 0x80 that
        // two bytes need.
        if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        // Compares the decoded value, not raw bytes, so C2 85 (U+0085) is refused while 0x85 may
        // still continue another character.
        if (cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp <= 0x9f)) return false;
        i += len;
    }
    return true;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    // Bytes of multi-byte characters are left alone, so an accented capital keeps its case.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace backend
