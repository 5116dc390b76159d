#pragma once
// The arithmetic every bar, fill and countdown of the match displays shares,
// so none of them divides by a zero maximum or misses a timer that jumped
// past zero in one frame.

#include <algorithm>
#include <cmath>

namespace hudbar {

// part / whole; 0 when the whole is not above 0 or the result is not a
// number (an empty bar rather than a full or broken one).
inline float Rate(float part, float whole) {
    if (!(whole > 0.0f)) return 0.0f;
    const float r = part / whole;
    return std::isnan(r) ? 0.0f : r;
}

// Rate kept within [0, 1], for fills and horizontal bar scales.
inline float Fill(float part, float whole) {
    return std::clamp(Rate(part, whole), 0.0f, 1.0f);
}

// Frame times summed in single precision fall a hair short of the whole
// seconds they make (180 steps of 1/60 s give 2.9999998 s); a timer this
// close to its end counts as ended, so a 3 s timer ends on its 180th frame.
inline constexpr float TIME_SLACK = 1e-4f;

// Counts a timer down by the frame time. True once it stands at 0 or less,
// however far the step took it past 0.
inline bool RunDown(float& timer, float deltaTime) {
    timer -= deltaTime;
    return timer <= TIME_SLACK;
}

// The same for a clock counting up to a limit.
inline bool Reached(float elapsed, float limit) {
    return elapsed >= limit - TIME_SLACK;
}

}  // namespace hudbar
