#pragma once
// Relay tickets: the backend signs one for a logged-in account, the relay
// checks it before letting the client in. Both sides share a 32-byte key
// through their settings; the key never travels with the ticket.
//
// Text form: "<expiry unix seconds>:<64 lowercase hex of HMAC-SHA256>", where
// the MAC covers "<user id>:<expiry unix seconds>".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ticket {

using Key = std::array<unsigned char, 32>;

// Parses 64 hex digits (either case). Empty result on anything else.
std::optional<Key> ParseKey(std::string_view hex);
// A fresh key from the operating system's secure random source.
Key RandomKey();
std::string KeyToHex(const Key& key);

std::string Issue(const Key& key, std::string_view userId, int64_t expiresUnixSeconds);

enum class Verdict { Valid, Malformed, BadSignature, Expired };
Verdict Check(const Key& key, std::string_view userId, std::string_view ticketText,
              int64_t nowUnixSeconds);

}  // namespace ticket
