#include "profile/login_id.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

std::string MakeLoginId() {
    std::array<uint8_t, 16> bytes{};
    size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Without a secure source no id may be made: a guessable one
            // would hand the account to anyone who guesses it.
            throw std::runtime_error("no secure random source for a login id");
        }
        filled += static_cast<size_t>(n);
    }
    std::string id;
    for (uint8_t b : bytes) id += fmt::format("{:02x}", b);
    return id;
}

bool IsUsableLoginId(std::string_view id) {
    if (id.size() < 16 || id.size() > 128) return false;
    for (char c : id)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}
