// PlayScene: creation, the first frame, the panels, and the frame timeline.

#include "scenes/play_scene.h"

#include "combat/main_camera.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/options/option_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/strings/string_manager.h"
#include "hud/ingame_ui.h"
#include "hud/ingame_zombie_ui.h"
#include "hud/match_hud_link.h"
#include "hud/notification_ui.h"
#include "hud/pad_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "hud/result_ui.h"
#include "hud/ship_cell_ui.h"
#include "hud/start_position_ui.h"
#include "hud/team_score_ui.h"
#include "hud/team_wait_ui.h"
#include "hud/time_limit_revive_ui.h"
#include "match/match_outcome.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "match/team_manager.h"
#include "online/backend_manager.h"
#include "online/platform_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "profile/user_manager.h"
#include "world/chicken_zone.h"

namespace {

// A panel that is missing or already destroyed is skipped, so callers can switch panels without
// testing them first.
template <typename T>
void Show(const engine::Ref<T>& panel, bool on) {
    if (T* p = panel.get()) p->gameObject()->SetActive(on);
}

// A plain GameObject is switched directly, where the template above goes through the component's
// owner. Overload resolution prefers this non-template version for such references.
void Show(const engine::Ref<engine::GameObject>& panel, bool on) {
    if (engine::GameObject* p = panel.get()) p->SetActive(on);
}

// Reads the panel's own active flag; a missing panel counts as not shown.
template <typename T>
bool Shown(const engine::Ref<T>& panel) {
    T* p = panel.get();
    return p && p->gameObject()->activeSelf();
}

// Any state except Disconnected counts, including those on the way to a connection. Without a
// client the answer is false.
bool Connected() {
    relay::Client* c = NetworkManager::GetClient();
    return c && c->State() != relay::ClientState::Disconnected;
}

bool RoomOpen() {
    return NetworkManager::CheckCustomProperties(RoomProperties::OPEN);
}

}  // namespace

// ---------------------------------------------------------------- the controller

PlayScene* PlayScene::Current() {
    return _instance.value().get();
}

PlayScene::PlayScene() = default;
PlayScene::~PlayScene() = default;

// Prepares everything a room message might touch: the display link, the managers, the match data
// and the callbacks. The lobby stopped the message queue before loading this scene, and Start
// releases it, so messages held back in between find all of this in place.
void PlayScene::Awake() {
    _instance = this;
    _hudLink = std::make_unique<MatchHudLink>();
    _hudLink->Attach();
    const bool graphic = OptionManager::GetEnableGraphic();
    engine::Time::SetTargetFrameRate(graphic ? 60 : 30);

    BackendManager::Initialize();
    PlatformManager::Initialize();
    SoundManager::Initialize();
    StringManager::Initialize();
    DataManager::Initialize();
    PopupManager::Initialize();
    UserManager::Initialize(true);
    NetworkManager::Initialize();
    PlayManager::Initialize();
    TeamManager::Initialize();
    PlayManager::New();

    // The three callbacks lead back into this controller, and OnDestroy has to clear them again.
    NetworkManager::SetPlayerConnectedCallback(
        {this, [this](const relay::Player& p) { OnNetworkPlayerConnected(p); }});
    NetworkManager::SetPlayerDisconnectedCallback(
        {this, [this](const relay::Player& p) { OnNetworkPlayerDisconnected(p); }});
    NetworkManager::SetMasterClientSwitchedCallback(
        {this, [this](const relay::Player& p) { OnMasterClientSwitched(p); }});
    SoundManager::StopBGM();

    // Writes the mode only if the room has none yet, so a player who joins later does not
    // overwrite what the room already says.
    if (NetworkManager::InRoom() && !NetworkManager::HasCustomProperties(RoomProperties::MODE))
        NetworkManager::SetRoomProperties(
            {{RoomProperties::MODE, relay::Value(static_cast<int32_t>(PlayManager::GetMode()))}});
    const relay::RoomState* room = NetworkManager::GetRoom();
    engine::Log::Debug("RoomName : " + (room ? room->name : std::string()));
}

void PlayScene::Start() {
    if (engine::GameObject* camera = ObjectManager::GetCamera())
        if (auto* listener = camera->GetComponentInChildren<engine::AudioListener>())
            SoundManager::_listener = listener;
    SoundManager::StopBGM();

    if (Connected()) {
        Show(_resultUI, false);
        Show(_leaveResultUI, false);
        Show(_ingameZombieUI, false);
        Show(_ingameUI, false);
        Show(_rankUI, false);
        Show(_countDownUI, false);
        Show(_shipUI, false);
        Show(_teamScoreUI, false);
        Show(_chickenNotificationUI, false);
        Show(_minimap, false);
        if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
            Show(_teamWaitUI, true);
            Show(_ingameUI, true);
        }
        // Comes after the panels are set. Were the messages released earlier, a panel opened by
        // one of them could be hidden again by the lines above.
        NetworkManager::SetMessageQueueRunning(true);
    } else {
        engine::SceneManager::LoadScene("LobbyScene");
    }

    // Arms the check in Update: while the close mark is set, a missing connection does not lead to
    // LostLink.
    NetworkManager::SetIsClose(false);
    _rejoinTry = false;
    _timers.ResetZombieTime();
    if (PlayManager::GetMode() != PLAY_MODE::TEAM_POINT) TeamManager::ResetInfo();
    if (const relay::RoomState* room = NetworkManager::GetRoom())
        PlayManager::SetRoomName(room->name);
}

// Undoes what Awake attached. The callbacks are cleared because a network event arriving later
// would otherwise call into a destroyed controller.
void PlayScene::OnDestroy() {
    if (_hudLink) _hudLink->Detach();
    ObjectManager::Release();
    NetworkManager::ClearPlayerConnectedCallback();
    NetworkManager::ClearPlayerDisconnectedCallback();
    NetworkManager::ClearMasterClientSwitchedCallback();
    if (_instance.value().get() == this) _instance = nullptr;
}

// ---------------------------------------------------------------- the frame

void PlayScene::Update() {
    // A lost connection hands the frame to LostLink and skips the play work. Once the close mark
    // is set the frame runs on without a connection.
    if (!Connected() && !NetworkManager::IsClose()) {
        LostLink();
        return;
    }
    PlayFrame(engine::Time::deltaTime());
}

// The room clock advances first because the ship steps read it. The master's spawning comes before
// the check for a result screen, so a master who is looking at a result still feeds the match.
// Only the end-of-match work stops then.
void PlayScene::PlayFrame(float dt) {
    RoomClock(dt);
    ShipPanel();
    TreasureZombie(dt);
    // Read after ShipPanel, which may just have set the room time back to zero.
    if (ShipCellUI* ship = _shipUI.get())
        ship->SetLeaveTime(ShipSchedule::LeaveTime(NetworkManager::GetRoomTime(),
                                                   DataManager::GetEtcData("ship_delay")));
    if (NetworkManager::IsMasterClient()) {
        FirstWave();
        ZombieProcess(dt);
        DropBoxProcess(dt);
        ChickenBoxProcess(dt);
    }
    if (ResultUIActive()) return;
    MatchEnd();
}

// Modes without a room clock leave at once. In a two-team match the time is put back to zero on
// every frame until the room is marked open, so waiting for players does not bring the ship any
// closer: after 40 seconds of waiting the clock still starts from zero.
void PlayScene::RoomClock(float dt) {
    if (!PlayManager::RoomTimeType()) return;
    NetworkManager::UpdateRoomTime(dt);
    if (PlayManager::GetMode() != PLAY_MODE::TEAM_POINT) return;
    if (!TeamManager::GetStart()) TeamManager::Ready();
    if (!RoomOpen()) NetworkManager::SetRoomTime(0.0f);
    // A closed two-team room leaves the lobby's list; the countdown waits
    // for that, so the master takes it off once "start" is set.
    const relay::RoomState* room = NetworkManager::GetRoom();
    // Testing the room's visibility keeps the request from being repeated once it has taken
    // effect. Countdown waits for the same flag.
    if (room && room->visible && NetworkManager::IsMasterClient() &&
        NetworkManager::CheckCustomProperties(RoomProperties::START))
        NetworkManager::GetClient()->SetRoomVisible(false);
}

// Has two independent parts. Each client moves its own panel in or out according to PanelStep;
// after that, the call for the ship is checked even if the panel is missing.
void PlayScene::ShipPanel() {
    const EtcData* delay = DataManager::GetEtcData("ship_delay");
    const float roomTime = NetworkManager::GetRoomTime();
    const bool leaveType = PlayManager::IsLeaveType();
    if (ShipCellUI* ship = _shipUI.get()) {
        switch (ShipSchedule::PanelStep(roomTime, leaveType, ObjectManager::ShipReady(),
                                        ship->gameObject()->activeSelf(), delay)) {
            case ShipSchedule::Panel::SHOW_IN:
                ship->gameObject()->SetActive(true);
                ship->SetStatus(ShipCellUI::SHIPUI_STATUS::IN);
                break;
            case ShipSchedule::Panel::OUT:
                ship->SetStatus(ShipCellUI::SHIPUI_STATUS::OUT);
                break;
            case ShipSchedule::Panel::KEEP:
                break;
        }
    }
    if (!ShipSchedule::CallDue(roomTime, leaveType, delay)) return;
    // Every client resets its own clock here, which starts the next cycle and keeps the call from
    // falling due again on the following frame. The request itself comes from the master alone, so
    // one cycle asks for one ship and not one per player.
    NetworkManager::SetRoomTime(0.0f);
    if (!NetworkManager::IsMasterClient()) return;
    if (NetworkView* view = NetworkManager::GetMaster())
        view->RPC(rpc::CreateShip, relay::RpcTarget::All(),
                  int32_t{ObjectManager::GetLeaveZonePoint()});
}

// Step changes its copy of the time in place, and the result is stored back afterwards. All
// clients run this clock but only the master creates the zombie, so whoever is master when it
// falls due can act. In a two-team match it pauses until the room is open.
void PlayScene::TreasureZombie(float dt) {
    float t = ObjectManager::GetTreasureTime();
    const bool paused = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && !RoomOpen();
    const bool due = TreasureClock::Step(t, dt, ObjectManager::IsTreasure(), paused,
                                         DataManager::GetEtcData("treasure_zombie_time"));
    ObjectManager::SetTreasureTime(t);
    if (due && NetworkManager::IsMasterClient())
        ObjectManager::CreateZombie(0, ZOMBIE_TYPE::TREASURE);
}

// Covers all four result screens, since the mode decides which one opens. PlayFrame relies on it
// to stop calling MatchEnd.
bool PlayScene::ResultUIActive() const {
    return Shown(_resultUI) || Shown(_timelimitResultUI) || Shown(_leaveResultUI) ||
           Shown(_zombieResultUI);
}

// Tests the states in order of finality: the match is over, the player is leaving, or play goes
// on. Opening a result makes ResultUIActive true, so this method is not called on later frames and
// the result is committed once. The match time advances only in the last case.
void PlayScene::MatchEnd() {
    Player* player = ObjectManager::GetPlayer();
    if (PlayManager::IsGameOver()) {
        HideGamePlayUI();
        OpenResult();
        return;
    }
    if (player && player->IsLeave()) {
        HideGamePlayUI();
        Show(_minimap, false);
        if (MainCamera* camera = ObjectManager::GetMainCamera()) camera->CheckDistance();
        return;
    }
    ChickenArrow();
    Countdown();
    if (PadUI* pad = _padUI.get()) pad->TouchMove();
    PlayManager::UpdateTime(engine::Time::deltaTime());
}

// Refreshed every frame because the player moves. The arrow is the zone's position minus the
// player's: from (2, 0, 3) to a zone at (10, 0, 3) it is (8, 0, 0). Without a chicken, or without
// a zone for the team, it is hidden.
void PlayScene::ChickenArrow() {
    Player* player = ObjectManager::GetPlayer();
    if (!player) return;
    ChickenZone* zone =
        player->HaveChicken() ? ObjectManager::GetChickenZone(player->GetTeamNumber()) : nullptr;
    if (zone)
        player->SetArrow(true, zone->transform()->position() - player->transform()->position());
    else
        player->SetArrow(false, glm::vec3(0.0f));
}

// Called every frame and works in two halves. While the countdown is visible it protects the
// player and watches for the end; while it is hidden it decides whether to start one.
void PlayScene::Countdown() {
    Player* player = ObjectManager::GetPlayer();
    engine::GameObject* countdown = _countDownUI.get();
    if (!countdown) return;
    if (countdown->activeSelf()) {
        // Renewed on every frame, so the protection cannot run out before the countdown does.
        if (player) player->SetInvincibilityTime(COUNTDOWN_PROTECTION);
        if (IngameUI* hud = _ingameUI.get()) hud->ResetMissionUI();
        auto* animator = countdown->GetComponent<engine::Animator>();
        // A countdown without an animator counts as finished, since otherwise it would never
        // close. With one, a normalized time of 1.0 means the animation has played through once.
        const bool ended =
            !animator || animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
        if (!ended) return;
        // Replaces the renewed protection with one last fixed period. The call to all clients
        // gives them the same value, so they agree on when the player can be hurt.
        if (player) {
            player->SetInvincibilityTime(AFTER_COUNTDOWN_PROTECTION);
            if (NetworkView* view = player->GetView())
                view->RPC(rpc::RPCInvincibilityTime, relay::RpcTarget::All(),
                          AFTER_COUNTDOWN_PROTECTION);
        }
        countdown->SetActive(false);
        if (!Shown(_padUI)) Show(_padUI, true);
        return;
    }
    // The countdown starts only while the player lacks control, so it does not come back once
    // control has been given.
    if (!player || player->IsContol()) return;
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
        const relay::RoomState* room = NetworkManager::GetRoom();
        // A room still on the lobby's list holds the countdown back until the master takes it off
        // in RoomClock.
        if (room && room->visible) return;
    }
    countdown->SetActive(true);
}

namespace {

// A result screen commits the match when it opens, then shows.
void OpenScreen(const engine::Ref<ResultUI>& screen) {
    ResultUI* s = screen.get();
    if (!s) return;
    s->Initialize();
    s->gameObject()->SetActive(true);
}

}  // namespace

// The choice depends on the mode, the play type and whether the player got away; a missing player
// counts as not escaped. The team and solo results share one screen. Panels that could lie over a
// result are hidden before it opens.
void PlayScene::OpenResult() {
    Player* player = ObjectManager::GetPlayer();
    const bool escaped = player && player->IsEnd();
    switch (MatchOutcome::ChooseResultScreen(PlayManager::GetMode(), PlayManager::GetPlayType(),
                                             escaped)) {
        case RESULT_SCREEN::TEAM:
            Show(_teamScoreUI, false);
            OpenScreen(_resultUI);
            break;
        case RESULT_SCREEN::TIMELIMIT:
            Show(_startPositionUI, false);
            Show(_timeLimitReviveUI, false);
            OpenScreen(_timelimitResultUI);
            break;
        case RESULT_SCREEN::ZOMBIE:
            OpenScreen(_zombieResultUI);
            break;
        case RESULT_SCREEN::LEAVE:
            OpenScreen(_leaveResultUI);
            break;
        case RESULT_SCREEN::SOLO:
            OpenScreen(_resultUI);
            break;
    }
}

// ---------------------------------------------------------------- panels

PadUI* PlayScene::GetPadUI() {
    PlayScene* s = Current();
    return s ? s->_padUI.get() : nullptr;
}
engine::GameObject* PlayScene::GetRankUI() {
    PlayScene* s = Current();
    return s ? s->_rankUI.get() : nullptr;
}
ResultUI* PlayScene::GetResultUI() {
    PlayScene* s = Current();
    return s ? s->_resultUI.get() : nullptr;
}
ResultUI* PlayScene::GetLeaveUI() {
    PlayScene* s = Current();
    return s ? s->_leaveResultUI.get() : nullptr;
}
TimeLimitReviveUI* PlayScene::GetTimeLimitReviveUI() {
    PlayScene* s = Current();
    return s ? s->_timeLimitReviveUI.get() : nullptr;
}
TeamWaitUI* PlayScene::GetTeamWaitUI() {
    PlayScene* s = Current();
    return s ? s->_teamWaitUI.get() : nullptr;
}
TeamScoreUI* PlayScene::GetTeamScoreUI() {
    PlayScene* s = Current();
    return s ? s->_teamScoreUI.get() : nullptr;
}
IngameUI* PlayScene::GetIngameUI() {
    PlayScene* s = Current();
    return s ? s->_ingameUI.get() : nullptr;
}
IngameZombieUI* PlayScene::GetIngameZombieUI() {
    PlayScene* s = Current();
    return s ? s->_ingameZombieUI.get() : nullptr;
}
engine::GameObject* PlayScene::GetMiniMap() {
    PlayScene* s = Current();
    return s ? s->_minimap.get() : nullptr;
}
engine::GameObject* PlayScene::GetExitUI() {
    PlayScene* s = Current();
    return s ? s->_exitUI.get() : nullptr;
}
engine::GameObject* PlayScene::GetOptionUI() {
    PlayScene* s = Current();
    return s ? s->_optionUI.get() : nullptr;
}
engine::GameObject* PlayScene::GetTouchSensitivityUI() {
    PlayScene* s = Current();
    return s ? s->_touchSensitivityUI.get() : nullptr;
}
PlayerHPBarUI* PlayScene::GetPlayerHpBarUI() {
    PlayScene* s = Current();
    return s ? s->_playerHpBarUI.get() : nullptr;
}

void PlayScene::ResetRankUI() {
    PlayScene* s = Current();
    if (!s) return;
    // Neither ranking panel draws players yet; this is where they refresh.
    (void)s;
}

// Leaves the team score panel alone; OpenResult and Revive hide that one themselves where they
// need to.
void PlayScene::HideGamePlayUI() {
    PlayScene* s = Current();
    if (!s) return;
    Show(s->_ingameUI, false);
    Show(s->_ingameZombieUI, false);
    Show(s->_padUI, false);
    Show(s->_rankUI, false);
    Show(s->_minimap, false);
}

// Brings the play panels back after they were hidden. Exactly one of the two in-match displays is
// switched on, by play type, and the ranking is left as it is in a two-team match.
void PlayScene::UIReset() {
    PlayScene* s = Current();
    if (!s) return;
    Show(s->_resultUI, false);
    const bool zombie = PlayManager::GetPlayType() == PLAY_TYPE::ZOMBIE;
    Show(s->_ingameZombieUI, zombie);
    Show(s->_ingameUI, !zombie);
    if (PlayManager::GetMode() != PLAY_MODE::TEAM_POINT) Show(s->_rankUI, true);
    Show(s->_padUI, true);
    Show(s->_teamScoreUI, true);
    Show(s->_minimap, true);
}

// Does nothing once the match is over, because the result screen takes its place. The panels are
// hidden in every mode, but the revive window opens only in time-limit and two-team matches.
void PlayScene::Revive() {
    PlayScene* s = Current();
    if (!s || PlayManager::IsGameOver()) return;
    HideGamePlayUI();
    // Found by name at the first need and kept, so later calls skip the search.
    if (!s->_targetUI) s->_targetUI = engine::GameObject::Find("TargetedUI");
    Show(s->_targetUI, false);
    Show(s->_teamScoreUI, false);
    const PLAY_MODE mode = PlayManager::GetMode();
    if (mode != PLAY_MODE::TIMELIMIT && mode != PLAY_MODE::TEAM_POINT) return;
    if (TimeLimitReviveUI* revive = s->_timeLimitReviveUI.get()) {
        revive->gameObject()->SetActive(true);
        revive->Initialized();
    }
}

// Opens the window for the starting position. The answer goes to Repos, which calls this again
// after a paid move, so the player can move several times before accepting.
void PlayScene::CreateReposPopup() {
    PlayScene* s = Current();
    StartPositionUI* prompt = s ? s->_startPositionUI.get() : nullptr;
    if (!prompt) return;
    prompt->gameObject()->SetActive(true);
    prompt->Initialize(REPOS_POPUP,
                       [s](int id, const std::string& button) { s->Repos(id, button); });
}

namespace {

// The displays' view of a character, through the scene's match link.
HudCharacter* Seen(Player* p) {
    HudMatch* match = HudMatch::Get();
    return match && p ? match->FindPlayerAndAI(p->GetID()) : nullptr;
}

void Notify(const engine::Ref<NotificationUI>& panel, NOTI_TYPE type, const std::string& text,
            Player* p) {
    NotificationUI* notice = panel.get();
    if (!notice) return;
    notice->gameObject()->SetActive(true);
    notice->Initialize(type, PlayScene::NOTIFICATION_TIME, 0, text, Seen(p));
}

}  // namespace

void PlayScene::InitChickenNotification(Player* p, const std::string& str) {
    if (PlayScene* s = Current()) Notify(s->_chickenNotificationUI, NOTI_TYPE::CHICKEN, str, p);
}

// The notice takes text, so the emoticon's id travels as a string: 7 becomes "7".
void PlayScene::InitLeaveNotification(Player* p, int emoticonId) {
    if (PlayScene* s = Current())
        Notify(s->_leaveNotificationUI, NOTI_TYPE::LEAVE, std::to_string(emoticonId), p);
}

// ---------------------------------------------------------------- start position

void PlayScene::Repos(int id, const std::string& buttonName) {
    if (id == NOCOIN_POPUP || (id == REPOS_POPUP && buttonName == "ok")) {
        ObjectManager::Rebirth();
        return;
    }
    if (id != REPOS_POPUP) return;
    // The price is worked out at each press from the number of moves so far, not fixed when the
    // window opens.
    const int64_t price = DataManager::CalcReposCoin(PlayManager::GetReposCount());
    if (!UserManager::UseFood(price)) {
        PopupManager::OKPopup(NOCOIN_POPUP, "no_coin",
                              [this](int i, const std::string& b) { Repos(i, b); });
        return;
    }
    // The payment is saved before the move, so it is on record even if the game ends right
    // afterwards.
    UserManager::Save();
    ObjectManager::Repos();
    PlayManager::Repos(1);
    CreateReposPopup();
}

// Nothing has to be handed over here: PlayFrame asks on every frame whether this client is the
// master, so a new master takes up the spawning on its next frame.
void PlayScene::OnMasterClientSwitched(const relay::Player&) {}
