/*
 * Turns text into one checked line and back: a prefix, the text in Base64, a colon and the text's
 * CRC-32 as eight hex digits. EncodeStored joins these parts; DecodeStored takes them off in turn
 * and gives either the text or the reason it stopped. The checksum covers the text itself, not its
 * Base64 form, so it is compared last, after the body has been decoded.
 */
#include "platform/core/stored_form.h"

#include <array>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::string_view kPrefix = "AF1:";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Works from the low bit up: each step shifts right and mixes in the constant when a 1
        // falls out. Eight steps cover one byte value.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = MakeCrcTable();

int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t casts stop bytes from 128 up being sign-extended into the other bytes' bits.
        // "Man" gives 0x4D616E, split into 19, 22, 5 and 46: "TWFu".
        uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                     uint8_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Eight bits fill two characters, the second padded with zero bits: "M" becomes "TQ==".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        // Sixteen bits fill three characters: "Ma" becomes "TWE=".
        uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Empty text passes this test and decodes to an empty string.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding only at the very end, and only in the last two places.
                if (!last || k < 2) return std::nullopt;
                ++pad;
                v <<= 6;
                continue;
            }
            // Nothing but padding may follow padding, so "TQ=x" is refused.
            if (pad > 0) return std::nullopt;
            int d = DecodeChar(c);
            if (d < 0) return std::nullopt;
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        out += static_cast<char>((v >> 16) & 0xFF);
        // Each padding mark drops one byte: "TQ==" gives one byte, "TWE=" two.
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    // Canonical form only, so one text has exactly one stored line.
    if (Base64Encode(out) != text) return std::nullopt;
    // "TR==" also decodes to "M" but does not get this far, since "M" encodes to "TQ==".
    return out;
}

std::string EncodeStored(std::string_view text) {
    // Empty text gives an empty body and a zero checksum: "AF1::00000000".
    return fmt::format("{}{}:{:08x}", kPrefix, Base64Encode(text), Crc32(text));
}

StoredDecode DecodeStored(std::string_view line) {
    // Trailing blanks and line ends are dropped, so a line read with its newline still decodes;
    // leading ones fail the prefix test.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' ||
                             line.back() == '\t'))
        line.remove_suffix(1);
    if (line.substr(0, kPrefix.size()) != kPrefix) return {std::nullopt, "not a stored line"};
    line.remove_prefix(kPrefix.size());
    // Searched from the end, after the prefix with its own colon is gone; Base64 has no colon, so
    // this one starts the checksum.
    size_t colon = line.rfind(':');
    if (colon == std::string_view::npos || line.size() - colon - 1 != 8)
        return {std::nullopt, "checksum missing"};
    std::string_view body = line.substr(0, colon);
    std::string_view crcHex = line.substr(colon + 1);
    uint32_t crc = 0;
    for (char c : crcHex) {
        // Lowercase only, matching what EncodeStored writes; uppercase digits count as malformed.
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0) return {std::nullopt, "checksum malformed"};
        crc = (crc << 4) | static_cast<uint32_t>(d);
    }
    auto text = Base64Decode(body);
    if (!text) return {std::nullopt, "body damaged"};
    if (Crc32(*text) != crc) return {std::nullopt, "checksum mismatch"};
    return {std::move(text), {}};
}

}  // namespace engine
