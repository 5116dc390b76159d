/*
 * Supplies random bytes from the system or from a seed, with hex text built on either through
 * Fill.
 */
#include "platform/backend/random_source.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace backend {

std::string RandomSource::Hex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    Fill(raw.data(), raw.size());
    // sodium_bin2hex also writes a terminating zero, which needs room here and is dropped
    // afterwards.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

SystemRandom::SystemRandom() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

void SystemRandom::Fill(unsigned char* out, size_t size) {
    randombytes_buf(out, size);
}

SeededRandom::SeededRandom(uint64_t seed) {
    std::memset(seed_, 0, sizeof seed_);
    std::memcpy(seed_, &seed, sizeof seed);
}

void SeededRandom::Fill(unsigned char* out, size_t size) {
    std::lock_guard lock(mutex_);
    // Each call draws from its own stream: the counter is folded into the seed.
    unsigned char seed[32];
    std::memcpy(seed, seed_, sizeof seed);
    // The seed fills bytes 0 to 7 and the counter bytes 8 to 15, so neither overwrites the other.
    // Repeating a sequence takes the same calls in the same order.
    uint64_t n = ++counter_;
    std::memcpy(seed + 8, &n, sizeof n);
    randombytes_buf_deterministic(out, size, seed);
}

}  // namespace backend
