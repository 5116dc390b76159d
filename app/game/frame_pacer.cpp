/*
 * Sleeps at the end of each frame until a due time worked out from the previous due time, so a
 * frame's own work shortens its wait.
 */
#include "app/game/frame_pacer.h"

#include <thread>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace app {

FramePacer::Clock::time_point FramePacer::NextFrame(Clock::time_point last, Clock::time_point now,
                                                    int fps) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60)));
    const Clock::time_point next = last + period;
    return next > now ? next : now;
}

void FramePacer::Install() {
    last_ = Clock::now();
    // The hook keeps a bare pointer to this pacer, which must outlive the frames.
    engine::Engine::Current().AddHook(engine::FramePhase::EndOfFrame, [this] { Wait(); });
}

void FramePacer::Wait() {
    const Clock::time_point next = NextFrame(last_, Clock::now(), engine::Time::targetFrameRate());
    std::this_thread::sleep_until(next);
    // Storing the due time, not the wake-up time, keeps small oversleeps from adding up.
    last_ = next;
}

}  // namespace app
