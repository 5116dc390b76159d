#pragma once
// Wall-clock time for the server, injected so that tests can move it.

#include <atomic>
#include <cstdint>

namespace backend {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowUnixMs() const = 0;
};

class SystemClock final : public Clock {
public:
    int64_t NowUnixMs() const override;
};

// Stays where it is put. Thread-safe.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t unixMs) : now_(unixMs) {}
    int64_t NowUnixMs() const override { return now_.load(); }
    void Set(int64_t unixMs) { now_.store(unixMs); }
    void Advance(int64_t ms) { now_.fetch_add(ms); }

private:
    std::atomic<int64_t> now_;
};

}  // namespace backend
