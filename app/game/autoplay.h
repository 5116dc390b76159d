#pragma once
// The scripted player of --autoplay: it plays as a person would, through the
// real input. From the start-up (the first-run menu's "new game" on a fresh
// save folder, the guest login) into the lobby, past its entry prompts, a
// mode choice (the time-limit mode, which ends by itself), the match (see
// MatchPilot), the result screen, back to the lobby, and out through the
// lobby's exit prompt. It prints one progress line per stage and, at the
// end, a summary line; it gives up (and says where) when a stage takes too
// long.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "app/game/autoplay_pilot.h"

namespace app {

class Autoplay {
public:
    explicit Autoplay(uint64_t seed) : pilot_(seed) {}
    ~Autoplay();

    // Hooks the driver into the current engine's frame.
    void Install();
    // Prints the summary line once the script has run to its end.
    void PrintSummary() const;
    // Whether the run reached the end of the script.
    bool finished() const { return stage_ == Stage::Quitting; }
    // Where the script is, for a run cut short.
    std::string stageName() const;
    bool failed() const { return failed_; }

private:
    enum class Stage { StartUp, Lobby, Matchmaking, Match, Result, BackInLobby, Quitting };

    void Frame();
    void Enter(Stage stage, const std::string& line);
    void Say(const std::string& line) const;
    void GiveUp(const std::string& why);
    bool StageTimedOut() const;

    void StartUp();
    void Lobby();
    void Matchmaking();
    void Match();
    void Result();
    void BackInLobby();
    // Answers the shown message popup, if any: the exit prompt with "ok"
    // when quitting, everything else with "cancel" where it offers one.
    enum class Answer { None, Other, Exit };
    Answer AnswerPrompt(bool quitting);

    Stage stage_ = Stage::StartUp;
    int64_t stageStartMs_ = 0;
    double stageStartGameTime_ = 0.0;
    int stageFrames_ = 0;
    int lastFlowState_ = -1;
    bool tappedNewGame_ = false;
    bool askedToQuit_ = false;
    bool failed_ = false;
    MatchPilot pilot_;

    // The profile before the match and the match's own figures.
    struct Before {
        int exp = 0;
        int64_t coins = 0;
        int playerKills = 0;
        int zombieKills = 0;
    } before_;
    std::string mode_;
    std::string room_;
    int othersSeen_ = 0;
    // The cloud save that follows a lobby entry; the sink sets it from the
    // backend client's threads.
    std::shared_ptr<std::atomic<bool>> saved_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace app
