#pragma once
// The stored form of the game's one-line files (profile, options, sale
// events, login identity):
//
//   AF1:<Base64 of the UTF-8 text>:<CRC-32 of the text, 8 lowercase hex>
//
// It is one ASCII line that survives any copy (file, cloud entry, backend
// record), and a damaged or truncated copy is detected instead of loaded. It
// is an encoding, not a protection.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string EncodeStored(std::string_view text);

struct StoredDecode {
    std::optional<std::string> text;
    std::string error;  // why the line was refused
};
// Trailing whitespace (a newline added by an editor) is ignored; anything
// else that does not match exactly is refused.
StoredDecode DecodeStored(std::string_view line);

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);
uint32_t Crc32(std::string_view bytes);

}  // namespace engine
