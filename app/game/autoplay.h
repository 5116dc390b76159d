#pragma once
// The scripted player of --autoplay: it plays as a person would, through the
// real input. So far it plays the start-up: on the first-run menu it taps
// "new game", then waits for the lobby. It prints one progress line per
// stage and ends the run once the lobby has been entered, or gives up (and
// says where) when a stage takes longer than a minute of real time.

#include <cstdint>
#include <string>

namespace app {

class Autoplay {
public:
    // Hooks the driver into the current engine's frame.
    void Install();
    // Whether the run reached the end of the script.
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    const std::string& stage() const { return stage_; }

private:
    void Frame();
    void Enter(const std::string& stage);

    std::string stage_ = "start-up";
    int64_t stageStartMs_ = 0;
    bool tapped_ = false;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace app
