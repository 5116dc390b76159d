/*
 * Splits text into characters by decoding one sequence at a time, and encodes single code points.
 * Decode checks a sequence fully before SplitCodePoints copies its bytes unchanged; anything it
 * refuses is replaced through Encode.
 */
#include "foundation/util/utf8.h"

namespace utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length and value of the sequence at text[at]; length 0 when invalid.
size_t Decode(std::string_view text, size_t at, char32_t& out) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    size_t length;
    char32_t value;
    char32_t minimum;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest value that needs this many bytes. It lets the check at the
        // end refuse C0 80, which would decode to 0.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and the loop below must not read past
    // that end.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        unsigned char b = byte(at + i);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: EA B0 80 goes from 0xA to 0x2B0 to 0xAC00.
        value = (value << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are not text.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

}  // namespace

std::string Encode(char32_t cp) {
    // Replaced before the length is chosen, so an invalid value comes out as the three bytes EF BF
    // BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::vector<std::string> SplitCodePoints(std::string_view text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        char32_t cp = 0;
        size_t length = Decode(text, at, cp);
        if (length == 0) {
            out.push_back(Encode(kReplacement));
            // Skips one byte only, so a good character after a broken lead byte survives: E0 41
            // gives U+FFFD and then "A".
            at += 1;
        } else {
            out.emplace_back(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace utf8
