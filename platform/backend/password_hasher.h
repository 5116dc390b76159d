#pragma once
// Password hashes in crypto_pwhash_str form. The cost is a setting: the
// default is libsodium's "interactive" level; tests use the minimum.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace backend {

struct PasswordHashCost {
    unsigned long long ops_limit;
    size_t mem_limit;

    static PasswordHashCost Interactive();
    static PasswordHashCost Minimum();
};

class PasswordHasher {
public:
    explicit PasswordHasher(PasswordHashCost cost);

    std::string Hash(std::string_view password) const;
    bool Verify(std::string_view hash, std::string_view password) const;
    // Spends the time of one verification, for logins of unknown users, so
    // that they cannot be told from wrong passwords by the answer's delay.
    void VerifyNothing(std::string_view password) const;

    // Passwords checked so far (Verify and VerifyNothing), for the server's
    // counters.
    uint64_t verifications() const { return verifications_.load(); }

private:
    PasswordHashCost cost_;
    mutable std::atomic<uint64_t> verifications_{0};
    // Made on first use: starting the server should not cost a hash.
    mutable std::once_flag dummy_once_;
    mutable std::string dummy_hash_;
};

}  // namespace backend
