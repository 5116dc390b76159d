/*
 * Signs and checks text tickets that bind a user id to an expiry time. Issue puts the expiry in
 * clear text before the MAC; Check parses it, recomputes the MAC for the user id its caller
 * supplies and compares the two. The user id is not in the ticket, so one presented for another
 * user ends as BadSignature.
 */
#include "platform/ticket/relay_ticket.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>

namespace ticket {
namespace {

void EnsureSodium() {
    // sodium_init returns 1 when the library is already running, so repeated calls are fine and
    // only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

std::string Mac(const Key& key, std::string_view userId, int64_t expires) {
    // User "42" with expiry 1000 signs the text "42:1000".
    std::string msg = std::string(userId) + ":" + std::to_string(expires);
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state st;
    crypto_auth_hmacsha256_init(&st, key.data(), key.size());
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(msg.data()),
                                  msg.size());
    crypto_auth_hmacsha256_final(&st, mac);
    // Two digits per byte and a closing zero: 32 * 2 + 1 = 65.
    char hex[sizeof mac * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

}  // namespace

std::optional<Key> ParseKey(std::string_view hex) {
    EnsureSodium();
    if (hex.size() != 64) return std::nullopt;
    Key key{};
    size_t len = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin stops at the first non-hex character and still returns
    // 0, so the length and end position must be checked too.
    if (sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &len, &end) != 0 ||
        len != key.size() || end != hex.data() + hex.size())
        return std::nullopt;
    return key;
}

Key RandomKey() {
    EnsureSodium();
    Key key;
    randombytes_buf(key.data(), key.size());
    return key;
}

std::string KeyToHex(const Key& key) {
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, key.data(), key.size());
    return hex;
}

std::string Issue(const Key& key, std::string_view userId, int64_t expiresUnixSeconds) {
    EnsureSodium();
    return std::to_string(expiresUnixSeconds) + ":" + Mac(key, userId, expiresUnixSeconds);
}

Verdict Check(const Key& key, std::string_view userId, std::string_view ticketText,
              int64_t nowUnixSeconds) {
    EnsureSodium();
    size_t colon = ticketText.find(':');
    // The exact length also keeps the fixed-size compare below inside the ticket text.
    if (colon == std::string_view::npos || colon == 0 || ticketText.size() - colon - 1 != 64)
        return Verdict::Malformed;
    int64_t expires = 0;
    auto [ptr, ec] = std::from_chars(ticketText.data(), ticketText.data() + colon, expires);
    // Parsing must reach the colon, or "12x:" would pass as 12.
    if (ec != std::errc() || ptr != ticketText.data() + colon) return Verdict::Malformed;
    std::string expected = Mac(key, userId, expires);
    std::string_view given = ticketText.substr(colon + 1);
    // Constant-time compare so a forger learns nothing from timing.
    if (sodium_memcmp(expected.data(), given.data(), expected.size()) != 0)
        return Verdict::BadSignature;
    // Tested after the MAC, so Expired is reported only for a correctly signed ticket. The expiry
    // second itself already counts as expired.
    if (nowUnixSeconds >= expires) return Verdict::Expired;
    return Verdict::Valid;
}

}  // namespace ticket
