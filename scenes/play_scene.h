#pragma once
// The controller of the two match scenes, "PlayScene" and "TeamPlayScene"
// (the two-team mode). One per scene, made before any other object of the
// scene starts; its static operations do nothing outside a match scene.
//
// It starts the managers a match needs, holds the scene's panels, and runs
// the match timeline every frame: the room clock, the evacuation ship, the
// treasure zombie, the master's periodic zombies, bots, air drops and
// chicken boxes, the game-over test and the result screen, the start
// countdown and the touch pad. It answers players joining and leaving (a
// bot takes the place of a player who leaves a running two-team match),
// the paid choice of a start position, and a lost relay link, which it
// offers to mend by rejoining the same room.
//
// Master-only work is tested again every frame, so a client that becomes
// master takes over by itself.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"
#include "match/match_timeline.h"
#include "match/spawn_rules.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace relay {
struct Player;
}
class IngameUI;
class IngameZombieUI;
class MatchHudLink;
class NotificationUI;
class PadUI;
class PlayerHPBarUI;
class ResultUI;
class TimeLimitReviveUI;
class Player;
class ShipCellUI;
class StartPositionUI;
class TeamScoreUI;
class TeamWaitUI;

class PlayScene : public engine::Behaviour {
public:
    // Popup ids of the start-position prompt and of its "no_coin" popup.
    static constexpr int REPOS_POPUP = 0;
    static constexpr int NOCOIN_POPUP = 1;
    // Protection held while the start countdown plays, and left after it.
    static constexpr float COUNTDOWN_PROTECTION = 5.1f;
    static constexpr float AFTER_COUNTDOWN_PROTECTION = 4.9f;
    // Seconds a chicken or leave notice shows.
    static constexpr float NOTIFICATION_TIME = 2.0f;

    // Set in the scene; each may be absent.
    engine::Ref<IngameUI> _ingameUI;
    engine::Ref<IngameZombieUI> _ingameZombieUI;
    engine::Ref<ResultUI> _resultUI;
    engine::Ref<ResultUI> _timelimitResultUI;
    // The escape and zombie-play screens derive from ResultUI.
    engine::Ref<ResultUI> _leaveResultUI;
    engine::Ref<ResultUI> _zombieResultUI;
    engine::Ref<PadUI> _padUI;
    engine::Ref<engine::GameObject> _rankUI;       // the solo ranking panel
    engine::Ref<engine::GameObject> _countDownUI;  // carries the countdown's animator
    engine::Ref<ShipCellUI> _shipUI;
    engine::Ref<StartPositionUI> _startPositionUI;
    engine::Ref<TimeLimitReviveUI> _timeLimitReviveUI;
    engine::Ref<TeamWaitUI> _teamWaitUI;
    engine::Ref<TeamScoreUI> _teamScoreUI;
    engine::Ref<NotificationUI> _chickenNotificationUI;
    engine::Ref<NotificationUI> _leaveNotificationUI;
    engine::Ref<engine::GameObject> _minimap;
    engine::Ref<engine::GameObject> _exitUI;
    engine::Ref<engine::GameObject> _optionUI;
    engine::Ref<engine::GameObject> _touchSensitivityUI;
    engine::Ref<PlayerHPBarUI> _playerHpBarUI;
    engine::Ref<engine::GameObject> _targetUI;  // found as "TargetedUI" when unset

    // The map's item places: the master lays a box of each with the first wave.
    struct ItemPlace {
        std::string item;
        glm::vec3 position{0.0f};
    };
    std::vector<ItemPlace> _itemPlaces;

    // The scene's controller, or null outside a match scene.
    static PlayScene* Current();

    // The panels of the current scene; null without a scene or a panel.
    static PadUI* GetPadUI();
    static engine::GameObject* GetRankUI();
    static ResultUI* GetResultUI();
    static ResultUI* GetLeaveUI();
    static TimeLimitReviveUI* GetTimeLimitReviveUI();
    static TeamWaitUI* GetTeamWaitUI();
    static TeamScoreUI* GetTeamScoreUI();
    static IngameUI* GetIngameUI();
    static IngameZombieUI* GetIngameZombieUI();
    static engine::GameObject* GetMiniMap();
    static engine::GameObject* GetExitUI();
    static engine::GameObject* GetOptionUI();
    static engine::GameObject* GetTouchSensitivityUI();
    static PlayerHPBarUI* GetPlayerHpBarUI();

    // The ranking refresh: the team panel's in TEAM_POINT, else the rank panel's.
    static void ResetRankUI();
    // Hides the displays, the pad, the ranking and the minimap.
    static void HideGamePlayUI();
    // The play displays back after a revive.
    static void UIReset();
    // The local player died: outside a finished match, the displays go and
    // the timed modes start their revive countdown.
    static void Revive();
    // Opens the start-position prompt, answered by Repos.
    static void CreateReposPopup();
    static void InitChickenNotification(Player* p, const std::string& str);
    static void InitLeaveNotification(Player* p, int emoticonId);

    // ---- callbacks ----
    void Repos(int id, const std::string& buttonName);
    void RejoinPopupCallback(int id, const std::string& buttonName);
    void RejoinFailCallback(int id, const std::string& buttonName);
    void OnReJoinedCallback(bool connect, int errorCode);
    void OnNetworkPlayerConnected(const relay::Player& player);
    void OnNetworkPlayerDisconnected(const relay::Player& player);
    // Nothing to do: every master-only step is tested again each frame.
    void OnMasterClientSwitched(const relay::Player& player);

    // Whether a result screen is shown.
    bool ResultUIActive() const;
    // Whether this scene saw the lost link and offered the rejoin.
    bool RejoinTried() const { return _rejoinTry; }
    const SpawnTimers& Timers() const { return _timers; }

    PlayScene();
    ~PlayScene() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One frame of play while the link holds.
    void PlayFrame(float dt);
    void RoomClock(float dt);
    void ShipPanel();
    void TreasureZombie(float dt);
    void MatchEnd();
    void OpenResult();
    void Countdown();
    void ChickenArrow();
    void LostLink();
    void RejoinGame();
    // Commits what the match counted so far and goes to the lobby.
    void LeaveMatch();
    void ShowRejoinFailure(int errorCode);

    // Master only.
    void FirstWave();
    void ZombieProcess(float dt);
    void DropBoxProcess(float dt);
    void ChickenBoxProcess(float dt);
    void RetireSubstitute(const relay::Player& joiner);
    void SendStateTo(const relay::Player& joiner);

    static inline engine::EngineLocal<engine::Ref<PlayScene>> _instance;

    bool _rejoinTry = false;
    bool _firstWaveSent = false;
    SpawnTimers _timers;
    ZombiePattern _zombiePattern;
    // What the displays see of this match while the scene plays.
    std::unique_ptr<MatchHudLink> _hudLink;
};
