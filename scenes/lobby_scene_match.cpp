// LobbyScene: the mode choice and the match start, the friend room and the
// switch between human and zombie play.

#include <cmath>

#include <fmt/format.h>

#include "foundation/popups/popup_manager.h"
#include "foundation/sound/sound_manager.h"
#include "lobby/lobby_rules.h"
#include "match/matchmaking_rules.h"
#include "match/network_manager.h"
#include "match/play_manager.h"
#include "online/platform_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "profile/user_manager.h"
#include "scenes/lobby_scene.h"

// The mode is recorded even when no lobby exists. MatchStartFor then decides which scene to load,
// whether a room is needed and how many retries the search gets.
void LobbyScene::Play(PLAY_MODE mode) {
    PlayManager::SetMode(mode);
    LobbyScene* lobby = Current();
    if (!lobby) return;
    const lobbyrules::MatchStart start = lobbyrules::MatchStartFor(mode);
    if (!start.room) {
        PlatformManager::FirstEvent("training");
        lobby->StartSequence(lobby->LoadGame(start.scene));
        return;
    }
    // Must be set before the join, since JoinPlayRoom logs it and OnJoinedCallback loads whatever
    // scene it names.
    lobby->_sceneName = start.scene;
    lobby->JoinPlayRoom(start.retries);
}

// The overlay and _matching are set before the request goes out. If an answer came within the call
// and the flag were set afterwards, a failed join would leave _matching true and the back key
// dead.
void LobbyScene::JoinPlayRoom(int retry) {
    if (_matchingUI) _matchingUI->SetActive(true);
    _matching = true;
    // The grade comes from the solo figure whichever mode was chosen.
    const int grade = MatchmakingRules::RoomGrade(UserManager::GetExp(MAIN_MODE::SOLO));
    engine::Log::Debugf("lobby: {} at grade {}", _sceneName, grade);
    NetworkManager::JoinRoom(grade, retry, OnJoinRoomCallback(this, [this](bool ok, int code) {
                                 OnJoinedCallback(ok, code);
                             }));
    PlatformManager::FirstEvent(fmt::format("play game {}", grade));
}

// Relies on the mode already recorded in PlayManager, as the friend room brings none of its own.
// The name matters only for JOIN; another type makes a closed room and ignores it.
void LobbyScene::FriendCreateJoinRoom(const std::string& name, CONNECT_TYPE type) {
    LobbyScene* lobby = Current();
    if (!lobby) return;
    if (lobby->_matchingUI) lobby->_matchingUI->SetActive(true);
    lobby->_matching = true;
    lobby->_sceneName =
        PlayManager::GetMode() == PLAY_MODE::TEAM_POINT ? "TeamPlayScene" : "PlayScene";
    OnJoinRoomCallback callback(lobby,
                                [lobby](bool ok, int code) { lobby->OnJoinedCallback(ok, code); });
    if (type == CONNECT_TYPE::JOIN)
        NetworkManager::JoinRoom(name, callback);
    else
        NetworkManager::CreateRoom(true, callback);
}

// On success _matching stays true, so the back key remains ignored until the match scene takes
// over. On failure it is cleared, and the player can choose again once the message is closed.
void LobbyScene::OnJoinedCallback(bool connect, int errorCode) {
    if (_matchingUI) _matchingUI->SetActive(false);
    if (connect) {
        // Nothing of the room is handled before the match scene has loaded;
        // the match scene lets the messages flow again.
        NetworkManager::SetMessageQueueRunning(false);
        StartSequence(LoadGame(_sceneName));
        return;
    }
    _matching = false;
    PopupManager::OKPopup(0, NetworkManager::JoinFailedMessage(errorCode), nullptr);
}

bool LobbyScene::GetMatching() {
    LobbyScene* lobby = Current();
    return lobby && lobby->_matching;
}

// The scene name is taken by value because the coroutine outlives the caller's argument; a
// reference could dangle after the first wait.
engine::Sequence LobbyScene::LoadGame(std::string sceneName) {
    SoundManager::StopBGM();
    if (_loadingProgress) _loadingProgress->SetText("0%");
    if (_loadingUI) _loadingUI->SetActive(true);
    // Keeps the loading screen up for about a second before loading begins, roughly 30 frames at
    // 30 frames a second.
    for (float waited = 0.0f; waited < 1.0f;) {
        waited += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(sceneName);
    // No operation means the scene could not start loading, so the screen comes down and the back
    // key works again.
    if (!op) {
        if (_loadingUI) _loadingUI->SetActive(false);
        _matching = false;
        co_return;
    }
    engine::Log::Debugf("loading {}", sceneName);
    while (!op->isDone()) {
        if (_loadingProgress)
            _loadingProgress->SetText(
                fmt::format("{}%", static_cast<int>(std::floor(op->progress() * 100.0f))));
        co_await engine::NextFrame();
    }
}

// The type is recorded even without a lobby; the next lobby's Start then shows the matching group.
void LobbyScene::SetPlayType(PLAY_TYPE type) {
    PlayManager::SetPlayType(type);
    LobbyScene* lobby = Current();
    if (!lobby) return;
    if (type == PLAY_TYPE::ZOMBIE)
        lobby->StartSequence(lobby->ChangeUI(lobby->_humanUIGroup, lobby->_zombieUIGroup));
    else
        lobby->StartSequence(lobby->ChangeUI(lobby->_zombieUIGroup, lobby->_humanUIGroup));
}

// Fades one group out completely before the other comes in, about a third of a second each.
// Neither takes presses during the change: the old one loses its interaction first, and the new
// one gains it at full alpha.
engine::Sequence LobbyScene::ChangeUI(engine::CanvasGroup* origin, engine::CanvasGroup* target) {
    if (!origin || !target) co_return;
    constexpr float kRate = 3.0f;  // alpha units a second
    origin->SetInteractable(false);
    // Stops when less than one step is left, so alpha never drops below zero. With frames of 0.1
    // seconds the step is 0.3: alpha goes 1.0, 0.7, 0.4, 0.1 and is then set to 0. The second loop
    // mirrors this up to 1.
    while (origin->alpha() > kRate * engine::Time::deltaTime()) {
        origin->SetAlpha(origin->alpha() - kRate * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
    origin->SetAlpha(0.0f);
    origin->SetBlocksRaycasts(false);
    origin->gameObject()->SetActive(false);
    target->gameObject()->SetActive(true);
    while (target->alpha() < 1.0f - kRate * engine::Time::deltaTime()) {
        target->SetAlpha(target->alpha() + kRate * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
    target->SetAlpha(1.0f);
    target->SetInteractable(true);
    target->SetBlocksRaycasts(true);
}
