/*
 * Wraps libsodium's password hashing. Hash writes the salt and the cost into its result, so Verify
 * needs only that string and still accepts hashes made at another cost.
 */
#include "platform/backend/password_hasher.h"

#include <sodium.h>

#include <stdexcept>

namespace backend {

PasswordHashCost PasswordHashCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::Minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(PasswordHashCost cost) : cost_(cost) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

std::string PasswordHasher::Hash(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), cost_.ops_limit,
                          cost_.mem_limit) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool PasswordHasher::Verify(std::string_view hash, std::string_view password) const {
    ++verifications_;
    // libsodium reads the hash as a C string, and a string_view need not end in a zero.
    std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::VerifyNothing(std::string_view password) const {
    // Parallel first calls wait for one hash. It is made at cost_, so checking it takes as long as
    // checking a real hash of that cost.
    std::call_once(dummy_once_, [this] { dummy_hash_ = Hash("no password matches this hash"); });
    (void)Verify(dummy_hash_, password);
}

}  // namespace backend
