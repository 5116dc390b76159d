/*
 * Counts down the wait, then counts up the fall; the caller switches phases.
 */
#include "world/crate_clock.h"

// It keeps answering FALL or OPEN each frame until the caller calls Fall or Wait.
CrateClock::Due CrateClock::Advance(float dt) {
    if (_falling) {
        _fallTime += dt;
        return _fallTime >= FALL_TIMEOUT ? Due::OPEN : Due::NOTHING;
    }
    _waitTime -= dt;
    return _waitTime <= 0.0f ? Due::FALL : Due::NOTHING;
}
