#pragma once
// Frame time and the clocks behind it, all injected so tests are exact.
//
// Frame n (counting from 1) of a fixed-step run has time n × step; a
// real-clock run measures the gap between frames (capped, so a stall does not
// become one giant step). The wall clock is the local date and time, kept
// separate from frame time.

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Seconds that have passed since some fixed moment; only differences matter.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double NowSeconds() = 0;
};

class SteadyFrameClock final : public FrameClock {
public:
    double NowSeconds() override;
};

// The local date and time.
class WallClock {
public:
    virtual ~WallClock() = default;
    // 100-nanosecond ticks since 0001-01-01 00:00, local time.
    virtual int64_t LocalTicks() = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t UnixMillis() = 0;
};

class SystemWallClock final : public WallClock {
public:
    int64_t LocalTicks() override;
    int64_t UnixMillis() override;
};

// A wall clock that moves only when told to.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(int64_t unixMillis = 1'767'225'600'000, int64_t utcOffsetSeconds = 0)
        : unixMillis_(unixMillis), offset_(utcOffsetSeconds) {}
    int64_t LocalTicks() override;
    int64_t UnixMillis() override { return unixMillis_; }
    void SetUnixMillis(int64_t ms) { unixMillis_ = ms; }
    void AdvanceSeconds(double s) { unixMillis_ += static_cast<int64_t>(s * 1000.0); }

private:
    int64_t unixMillis_;
    int64_t offset_;
};

// Ticks between 0001-01-01 and 1970-01-01.
inline constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    float maximumDeltaTime = 1.0f / 3.0f;
};

// Read-only view of the current engine's frame time, plus the time scale.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static int64_t frameCount();
    static float timeScale();
    // Negative values count as 0 (paused game time).
    static void SetTimeScale(float scale);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// The local clock of the current engine.
class SystemClock {
public:
    static int64_t LocalTicks();
    static int64_t UnixMillis();
};

}  // namespace engine
