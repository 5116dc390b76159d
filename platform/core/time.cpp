/*
 * Reads the system's steady and wall clocks and offers the current engine's frame time as static
 * calls. The Time getters copy fields out of one TimeState held by the engine, so reads agree
 * until something writes that state. SystemClock asks the engine's wall clock, so a manual clock
 * put there drives it too.
 */
#include "platform/core/time.h"

#include <ctime>

#include "platform/core/engine.h"

namespace engine {

double SteadyFrameClock::NowSeconds() {
    using namespace std::chrono;
    // steady_clock does not jump when the system date is changed, so the gap between two readings
    // is never negative.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemWallClock::UnixMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemWallClock::LocalTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    int64_t unix100ns = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // tm_gmtoff is in seconds and a tick is 100 ns, so UTC+1 adds 3600 × 10,000,000 =
    // 36,000,000,000 ticks.
    return kTicksAtUnixEpoch + unix100ns + static_cast<int64_t>(local.tm_gmtoff) * 10'000'000;
}

int64_t ManualWallClock::LocalTicks() {
    return kTicksAtUnixEpoch + unixMillis_ * 10'000 + offset_ * 10'000'000;
}

namespace {
TimeState& T() {
    return Engine::Current().timeState();
}
}  // namespace

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::time() {
    // Narrowing costs precision in long runs: near 100,000 s neighbouring floats are about 0.008 s
    // apart.
    return static_cast<float>(T().time);
}
double Time::timeAsDouble() {
    return T().time;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().realtime);
}
double Time::realtimeSinceStartupAsDouble() {
    return T().realtime;
}
int64_t Time::frameCount() {
    return T().frameCount;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}

int64_t SystemClock::LocalTicks() {
    return Engine::Current().wallClock().LocalTicks();
}
int64_t SystemClock::UnixMillis() {
    return Engine::Current().wallClock().UnixMillis();
}

}  // namespace engine
