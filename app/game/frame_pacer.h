#pragma once
// --paced: a headless run whose frames follow the real clock, as a device's
// would, so several processes can share one match. Game time comes from the
// engine's real clock; this hook only waits out the rest of each frame at
// the game's target frame rate.

#include <chrono>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Hooks the wait into the current engine's end of frame.
    void Install();

    // When the frame after one shown at `last` is due, at `fps` frames a
    // second (60 when the rate is unset); a frame that ran late starts the count again from `now`,
    // so the frames that follow are not rushed to catch up.
    static Clock::time_point NextFrame(Clock::time_point last, Clock::time_point now, int fps);

private:
    void Wait();

    Clock::time_point last_{};
};

}  // namespace app
