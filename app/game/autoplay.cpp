/*
 * Plays one whole session from a hook that runs Frame at the end of each engine frame. Frame
 * checks the stage's deadline, then hands control to the handler for stage_, which polls the
 * scenes, injects taps and moves on through Enter. Enter restarts the clocks and the frame count
 * that the deadlines and the every-tenth-frame pacing read. GiveUp latches failed_, after which
 * Frame does nothing. The log sink and the stages share saved_: it is cleared when the result
 * screen appears and awaited in the last lobby.
 */
#include "app/game/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "foundation/data/data_manager.h"
#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/strings/string_manager.h"
#include "hud/result_ui.h"
#include "hud/start_position_ui.h"
#include "lobby/startup_flow.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/relay/client.h"
#include "profile/user_manager.h"
#include "scenes/lobby_scene.h"
#include "scenes/logo_scene.h"
#include "scenes/play_scene.h"

namespace app {

namespace {

// Real time a stage may take; the match also gets its time limit in game time.
constexpr int64_t kStageLimitMs = 60'000;
constexpr int64_t kMatchLimitMs = 20 * 60'000;
constexpr double kMatchSlackSeconds = 60.0;
// Frames the lobby is left to show its prompts before a choice is made.
constexpr int kLobbySettleFrames = 20;
// Real time the last lobby waits for the cloud save before it quits anyway.
constexpr int64_t kCloudSaveWaitMs = 15'000;

// Looked up by scene path when the choice is made; if the object is absent or hidden, Lobby()
// gives up.
constexpr const char* kModeButton = "Canvas/HumanUI/PlayTimeLimit";
constexpr const char* kModeName = "TIMELIMIT";

// The steady clock keeps the deadlines right when the system time is changed.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The newest shown message popup.
OkCancelUI* ShownMessage() {
    OkCancelUI* found = nullptr;
    // No break here: the last active popup in the engine's order wins, and null means none is
    // shown.
    for (OkCancelUI* ui : engine::FindObjectsOfType<OkCancelUI>())
        if (ui->gameObject()->activeInHierarchy()) found = ui;
    return found;
}

// Null for a missing or hidden button, which touch::Tap accepts and answers with false, so callers
// need no check of their own.
engine::GameObject* ButtonOf(OkCancelUI& popup, const char* name) {
    engine::Transform* t = popup.transform()->FindDeep(name);
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
}

// The shown result screen whose close button can be pressed.
engine::GameObject* ClosableResult() {
    for (ResultUI* ui : engine::FindObjectsOfType<ResultUI>()) {
        engine::Button* close = ui->_close.get();
        if (ui->gameObject()->activeInHierarchy() && close && close->IsInteractable() &&
            close->gameObject()->activeInHierarchy())
            return close->gameObject();
    }
    return nullptr;
}

}  // namespace

Autoplay::~Autoplay() {
    engine::Log::SetSink({});
}

void Autoplay::Install() {
    // Log lines still go to stderr; the driver also learns when a cloud
    // save went through, so it never quits before the record is stored.
    std::shared_ptr<std::atomic<bool>> saved = saved_;
    // The sink holds its own share of the flag, not `this`, because lines can arrive from other
    // threads.
    engine::Log::SetSink([saved](engine::LogLevel level, std::string_view line) {
        std::fprintf(stderr, "%s%.*s\n", level == engine::LogLevel::Error ? "error: " : "",
                     static_cast<int>(line.size()), line.data());
        // The whole line must match. If that log text changes, the flag stays false and the last
        // lobby waits out kCloudSaveWaitMs.
        if (line == "save success") saved->store(true);
    });
    engine::Engine::Current().AddHook(engine::FramePhase::EndOfFrame, [this] { Frame(); });
    Enter(Stage::StartUp, "start-up");
}

void Autoplay::Say(const std::string& line) const {
    fmt::print("autoplay: {} (frame {})\n", line, engine::Time::frameCount());
    std::fflush(stdout);
}

// Frame() raises stageFrames_ before calling a handler, so a handler first sees 1 and a "% 10"
// step first runs on frame 10.
void Autoplay::Enter(Stage stage, const std::string& line) {
    stage_ = stage;
    stageStartMs_ = NowMs();
    stageStartGameTime_ = engine::Time::timeAsDouble();
    stageFrames_ = 0;
    Say(line);
}

// stage_ is left as it was, so stageName() still tells where the run stopped.
void Autoplay::GiveUp(const std::string& why) {
    failed_ = true;
    pilot_.Release();
    fmt::print("autoplay: gave up: {}\n", why);
    std::fflush(stdout);
    engine::Device::Quit();
}

// Every stage but the match gets 60 s of real time. The match ends at whichever comes first: 20
// minutes real, or its limit plus 60 s of game time, so a 300 s limit allows 360 s.
bool Autoplay::StageTimedOut() const {
    const int64_t elapsed = NowMs() - stageStartMs_;
    if (stage_ != Stage::Match) return elapsed > kStageLimitMs;
    const double played = engine::Time::timeAsDouble() - stageStartGameTime_;
    return elapsed > kMatchLimitMs ||
           played > DataManager::GetTimeLimitMaxPlayTime() + kMatchSlackSeconds;
}

std::string Autoplay::stageName() const {
    switch (stage_) {
        case Stage::StartUp:
            return "start-up";
        case Stage::Lobby:
            return "lobby";
        case Stage::Matchmaking:
            return "matchmaking";
        case Stage::Match:
            return "match";
        case Stage::Result:
            return "result screen";
        case Stage::BackInLobby:
            return "back in the lobby";
        case Stage::Quitting:
            return "quit";
    }
    return "";
}

void Autoplay::Frame() {
    if (failed_) return;
    ++stageFrames_;
    if (StageTimedOut()) {
        GiveUp("a stage took too long");
        return;
    }
    switch (stage_) {
        case Stage::StartUp:
            StartUp();
            break;
        case Stage::Lobby:
            Lobby();
            break;
        case Stage::Matchmaking:
            Matchmaking();
            break;
        case Stage::Match:
            Match();
            break;
        case Stage::Result:
            Result();
            break;
        case Stage::BackInLobby:
            BackInLobby();
            break;
        case Stage::Quitting:
            break;  // the lobby's exit prompt ends the run
    }
}

void Autoplay::StartUp() {
    // Tested before the loading scene, so that entering the lobby ends this stage whatever the
    // flow last reported.
    if (LobbyScene::Current() && LobbyScene::EntryCount() > 0) {
        Enter(Stage::Lobby, "lobby entered");
        return;
    }
    LoadingScene* logo = LoadingScene::Current();
    if (!logo) return;
    const StartupFlow::State state = logo->flow().state();
    // Reports a state once per change instead of every frame; the initial -1 lets the first one
    // through.
    if (static_cast<int>(state) != lastFlowState_) {
        lastFlowState_ = static_cast<int>(state);
        Say(fmt::format("start-up: {}", StartupFlow::StateName(state)));
    }
    switch (state) {
        case StartupFlow::State::FirstRunMenu:
            // The flag is set only once a tap was injected, so a button not yet visible is tried
            // again next frame and a tapped one is left alone.
            if (!tappedNewGame_ &&
                touch::Tap(engine::GameObject::Find("Canvas/Menu/NewGameButton"), 0)) {
                tappedNewGame_ = true;
                Say("first-run menu: new game");
            }
            break;
        case StartupFlow::State::LoginRetryPrompt:
        case StartupFlow::State::NewGameRetryPrompt:
            // A failed login offers a retry; take it.
            if (OkCancelUI* popup = ShownMessage()) touch::Tap(ButtonOf(*popup, "OkButton"), 0);
            break;
        case StartupFlow::State::FatalPrompt:
            GiveUp("the start-up ended in an error");
            break;
        default:
            break;
    }
}

// Cancel is preferred, and ok is used when there is no cancel or when the exit prompt is wanted.
// The exit prompt thus gets cancel while quitting is false, and a notice with a lone ok button
// gets ok. The result says which popup was up, not whether a tap landed: a popup without a usable
// button still returns Other or Exit.
Autoplay::Answer Autoplay::AnswerPrompt(bool quitting) {
    OkCancelUI* popup = ShownMessage();
    if (!popup) return Answer::None;
    const std::string text = popup->_msgText ? popup->_msgText->text() : std::string();
    const bool exitPrompt = text == StringManager::GetString("ask_exit");
    engine::GameObject* cancel = ButtonOf(*popup, "CancelButton");
    engine::GameObject* ok = ButtonOf(*popup, "OkButton");
    engine::GameObject* button = (exitPrompt && quitting) || !cancel ? ok : cancel;
    if (touch::Tap(button, 0))
        Say(fmt::format("lobby prompt \"{}\": {}", text, button == ok ? "ok" : "cancel"));
    return exitPrompt && quitting ? Answer::Exit : Answer::Other;
}

void Autoplay::Lobby() {
    if (stageFrames_ % 10 != 0) return;  // one answer at a time: taps land next frame
    if (AnswerPrompt(false) != Answer::None) {
        // Each prompt restarts the settling count, so the mode is chosen only after 20 frames
        // without one. The stage's 60 s keep running, which bounds an endless row of prompts.
        stageFrames_ = 0;
        return;
    }
    // The mode button tapped below shows its effect here, on a later pass.
    if (LobbyScene::GetMatching()) {
        Enter(Stage::Matchmaking, fmt::format("mode choice: {}", mode_));
        return;
    }
    if (stageFrames_ < kLobbySettleFrames) return;
    // An empty mode_ marks the first choice. After a failed join the snapshot is kept, so the
    // summary still compares with the profile before the first attempt.
    if (mode_.empty()) {
        mode_ = kModeName;
        before_.exp = UserManager::GetExp(MAIN_MODE::SOLO);
        before_.coins = UserManager::GetFood();
        before_.playerKills = UserManager::GetKillCount();
        before_.zombieKills = UserManager::GetZombieKillCount();
    }
    if (!touch::Tap(engine::GameObject::Find(kModeButton), 0))
        GiveUp("no mode button in the lobby");
}

void Autoplay::Matchmaking() {
    // Both are required, since Match() gives up at once when there is no play scene.
    if (PlayScene::Current() && ObjectManager::GetPlayer()) {
        const relay::RoomState* room = NetworkManager::GetRoom();
        room_ = room ? room->name : std::string();
        Enter(Stage::Match, fmt::format("match: room {}, {}", room_,
                                        NetworkManager::IsMasterClient() ? "made" : "joined"));
        return;
    }
    // A failed join shows its message in the lobby; the choice is made again.
    if (LobbyScene::Current() && !LobbyScene::GetMatching() && stageFrames_ > 10) {
        if (stageFrames_ % 10 == 0 && AnswerPrompt(false) != Answer::None)
            Say("matchmaking failed; choosing again");
        // Runs on every frame past the tenth, so the stage changes as soon as the message has
        // closed, or at once if none was shown.
        if (!ShownMessage()) Enter(Stage::Lobby, "back to the mode choice");
    }
}

void Autoplay::Match() {
    PlayScene* scene = PlayScene::Current();
    if (!scene) {
        GiveUp("the match scene ended without a result");
        return;
    }
    // Keeps the peak without ourselves: five players in the room give 4, and it stays 4 when some
    // leave.
    othersSeen_ = std::max(othersSeen_, NetworkManager::GetPlayerCount() - 1);
    if (stageFrames_ % 10 == 0) {
        // The start-position prompt: start where we stand (a move costs coins).
        for (StartPositionUI* prompt : engine::FindObjectsOfType<StartPositionUI>()) {
            engine::Transform* ok = prompt->transform()->Find("OK");
            if (ok && touch::Tap(ok->gameObject(), 0)) Say("match: start-position prompt: ok");
        }
        // A lost link offers to rejoin the room: take it.
        if (OkCancelUI* popup = ShownMessage()) {
            if (touch::Tap(ButtonOf(*popup, "OkButton"), 0))
                Say(fmt::format("match: prompt \"{}\": ok",
                                popup->_msgText ? popup->_msgText->text() : std::string()));
        }
    }
    // The pilot counts deaths inside its Frame(), so the count is compared across the call.
    const int deaths = pilot_.deaths();
    pilot_.Frame();
    if (pilot_.deaths() != deaths) Say(fmt::format("match: died ({})", pilot_.deaths()));
    if (scene->ResultUIActive()) {
        // Lifts the stick and turn fingers before the result screen is tapped.
        pilot_.Release();
        relay::Client* client = NetworkManager::GetClient();
        // Forgets saves from before this point, such as one after the first lobby entry; only a
        // later one may let the run quit.
        saved_->store(false);
        Enter(Stage::Result,
              fmt::format("result screen: room {}, saw {} other players, as {}", room_, othersSeen_,
                          client ? client->UserId() : std::string()));
    }
}

void Autoplay::Result() {
    // The entry before the match counted as one, so two or more means the lobby was entered again.
    if (LobbyScene::Current() && LobbyScene::EntryCount() >= 2) {
        Enter(Stage::BackInLobby, "back in the lobby");
        return;
    }
    // Repeated until the lobby appears; while the close button cannot be pressed, the null result
    // makes this a no-op.
    if (stageFrames_ % 10 == 0 && PlayScene::Current()) touch::Tap(ClosableResult(), 0);
}

void Autoplay::BackInLobby() {
    if (stageFrames_ % 10 != 0) return;
    // Asking and checking alternate ten frames apart: the back key on frame 10, the check on frame
    // 20 and, if the exit prompt was not there, the key again on frame 30.
    if (askedToQuit_) {
        // Another prompt may have come first; the back key is pressed again
        // when the exit prompt did not show.
        if (AnswerPrompt(true) == Answer::Exit) {
            Enter(Stage::Quitting, "quit");
            return;
        }
        askedToQuit_ = false;
        return;
    }
    if (AnswerPrompt(false) != Answer::None) return;
    // The wait counts from the lobby entry, and its 15 s fit well inside the stage's 60 s, so a
    // missing save delays the quit but does not fail the run.
    if (!saved_->load() && NowMs() - stageStartMs_ < kCloudSaveWaitMs) return;
    if (!saved_->load()) Say("no cloud save seen; quitting anyway");
    touch::PressBack();
    askedToQuit_ = true;
}

// Kills and coins are differences from the snapshot taken in Lobby(): 10 player and 40 zombie
// kills before, 12 and 47 now, give 9. Without a mode choice the snapshot is all zero and the
// profile's totals are printed.
void Autoplay::PrintSummary() const {
    const int kills = (UserManager::GetKillCount() - before_.playerKills) +
                      (UserManager::GetZombieKillCount() - before_.zombieKills);
    fmt::print(
        "autoplay: summary: mode {}, frames {}, kills {}, deaths {}, coins earned {}, league "
        "points {} -> {}, play count {}, shots held {} frames, grenades {}, items used {}\n",
        mode_, engine::Time::frameCount(), kills, pilot_.deaths(),
        UserManager::GetFood() - before_.coins, before_.exp, UserManager::GetExp(MAIN_MODE::SOLO),
        UserManager::GetPlayCount(), pilot_.shotsHeld(), pilot_.grenadesThrown(),
        pilot_.itemsUsed());
    std::fflush(stdout);
}

}  // namespace app
