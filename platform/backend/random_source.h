#pragma once
// Random bytes for tokens and player ids, injected so that tests are
// deterministic. The server uses the operating system's secure source.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace backend {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Thread-safe.
    virtual void Fill(unsigned char* out, size_t size) = 0;

    // `bytes` random bytes as lowercase hex.
    std::string Hex(size_t bytes);
};

class SystemRandom final : public RandomSource {
public:
    SystemRandom();
    void Fill(unsigned char* out, size_t size) override;
};

// The same seed gives the same sequence. For tests and benchmarks only.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed);
    void Fill(unsigned char* out, size_t size) override;

private:
    std::mutex mutex_;
    unsigned char seed_[32];
    uint64_t counter_ = 0;
};

}  // namespace backend
