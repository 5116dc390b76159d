/*
 * Reads the system's wall clock, which can jump when the time is set.
 */
#include "platform/backend/clock.h"

#include <chrono>

namespace backend {

int64_t SystemClock::NowUnixMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace backend
