// LobbyScene: the scene, its entry work, its frame work and the back key.
// The mode choice and the match start are in lobby_scene_match.cpp.

#include "scenes/lobby_scene.h"

#include "foundation/data/data_manager.h"
#include "foundation/options/option_manager.h"
#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/strings/string_manager.h"
#include "foundation/ui_kit/ui_kit.h"
#include "foundation/util/util.h"
#include "lobby/lobby_rules.h"
#include "lobby/notice_ui.h"
#include "match/network_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "online/backend_manager.h"
#include "online/platform_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/services/ad_mediation.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "profile/emoticon_manager.h"
#include "profile/event_manager.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "profile/weapon_manager.h"

namespace {

// Both mode groups fill the same area, so one has to be hidden; Start does that from the recorded
// play type. The controller is created before the panels and its fields are filled in afterwards.
// That order works because Awake reads no panel field, while Start tests each one for null before
// using it.
void BuildLobbyScene() {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::AudioListener>();
    // The sale offer keeps its state from before this scene; it loads it on
    // the lobby's first frame, before the controller asks for a new offer.
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    uikit::MakeScreenCanvas(*canvas);
    engine::Transform* root = canvas->transform();
    auto* lobby = engine::GameObject::Create(LobbyScene::kSceneName)->AddComponent<LobbyScene>();

    engine::GameObject* human = uikit::AddElement(root, "HumanUI", {0, 0}, {1136, 640});
    lobby->_humanUIGroup = human->AddComponent<engine::CanvasGroup>();
    engine::GameObject* zombie = uikit::AddElement(root, "ZombieUI", {0, 0}, {1136, 640});
    lobby->_zombieUIGroup = zombie->AddComponent<engine::CanvasGroup>();

    struct Mode {
        const char* name;
        const char* label;
        float x;
        PLAY_MODE mode;
        const char* event;  // analytics; empty for none
    };
    for (Mode m : {Mode{"PlayDefault", "soloplay", -340, PLAY_MODE::DEFAULT, "mode_default"},
                   Mode{"PlayTimeLimit", "mode_time_limit", 0, PLAY_MODE::TIMELIMIT, "mode_time"},
                   Mode{"PlayTeam", "teamplay", 340, PLAY_MODE::TEAM_POINT, ""}}) {
        engine::Button* button = uikit::AddButton(
            human->transform(), m.name, StringManager::GetString(m.label), {m.x, -200}, {300, 100});
        // The entry is captured by value because the loop variable is gone by the time the button
        // is pressed. Play is static and looks up the current lobby at that moment, so the
        // listener holds no pointer to the controller.
        button->onClick.AddListener([m] {
            if (*m.event) PlatformManager::CustomEvent(m.event);
            LobbyScene::Play(m.mode);
        });
    }

    // Start hides this overlay and the loading screen. JoinPlayRoom and FriendCreateJoinRoom bring
    // the overlay up, and LoadGame brings up the loading screen.
    lobby->_matchingUI = uikit::AddPanel(root, "MatchingUI");
    uikit::AddText(lobby->_matchingUI->transform(), "Text", StringManager::GetString("matching"),
                   {0, 0}, {800, 80}, 36);
    lobby->_loadingUI = uikit::AddPanel(root, "LoadingUI");
    lobby->_loadingProgress =
        uikit::AddText(lobby->_loadingUI->transform(), "Progress", "0%", {0, -200}, {400, 60});
}

}  // namespace

void RegisterLobbyScene() {
    // Registration hands over the builder under the scene's name, so it has to happen before
    // anything loads the scene by that name.
    engine::SceneManager::RegisterScene(LobbyScene::kSceneName, BuildLobbyScene);
}

// ---------------------------------------------------------------- entry

void LobbyScene::Awake() {
    _instance = this;
    // 60 frames a second with the high-graphics option, else 30. The
    // interface scales from its reference screen, so the screen is never
    // resized here.
    engine::Time::SetTargetFrameRate(OptionManager::GetEnableGraphic() ? 60 : 30);
    // The counter stays at zero until Start completes an entry. A lobby that Start sends back to
    // the start-up scene is therefore not counted, and the next lobby comes through FirstEntry
    // again.
    if (_playTime == 0) {
        engine::Log::Debug("first lobby run!");
        FirstEntry();
    } else {
        engine::Log::Debug("lobby run again!");
    }
}

void LobbyScene::FirstEntry() {
    StringManager::Initialize();
    BackendManager::Initialize();
    PlatformManager::Initialize();
    SoundManager::Initialize();
    DataManager::Initialize();
    PopupManager::Initialize();
    EmoticonManager::Initialize();
    AbilityManager::Initialize();
    SkinManager::Initialize();
    WeaponManager::Initialize();
    AchievementManager::Initialize();
    PlayManager::Initialize();
    UserManager::Initialize(true);
    NetworkManager::Initialize();
    TeamManager::Initialize();
    OptionManager::Initialize();
    UserManager::ResetPush();
    // The relay knows the player by its backend account: every connection
    // presents a ticket from the login.
    NetworkManager::SetTicketSource([](NetworkManager::TicketAnswer answer) {
        // Both outcomes call answer. A missing ticket is passed on as nullopt, so the connection
        // hears of the failure instead of waiting for a reply.
        BackendManager::GetRelayTicket([answer](const std::optional<RelayTicket>& ticket) {
            if (ticket)
                answer(RelayCredentials{ticket->userId, ticket->ticket});
            else
                answer(std::nullopt);
        });
    });
}

void LobbyScene::OnDestroy() {
    // Clears the reference only while it still names this object. If the next lobby's Awake has
    // already run, its registration must survive the old lobby's destruction.
    if (_instance.value().get() == this) _instance = nullptr;
}

// The steps depend on their order: the finished match is reported before the room and player data
// are reset, and the entry prompt is chosen before the entry counters move. A first entry without
// a login leaves halfway, before anything is counted.
void LobbyScene::Start() {
    // Read once at the top because _playTime is raised further down, and the cloud save after that
    // point still needs to know whether this was the first entry.
    const bool first = _playTime == 0;
    PopupManager::DisableLoadingUI();
    if (engine::Camera* camera = engine::Camera::main())
        SoundManager::_listener = camera->gameObject()->GetComponent<engine::AudioListener>();
    SoundManager::PlayBGM("Sound/lobby_bgm", true);
    if (first) NetworkManager::SetIsClose(true);  // nothing was disconnected
    if (_matchingUI) _matchingUI->SetActive(false);
    if (_loadingUI) _loadingUI->SetActive(false);

    const bool zombie = PlayManager::GetPlayType() == PLAY_TYPE::ZOMBIE;
    // Sets both groups at once, without a fade. In human play the human group gets alpha 1 and is
    // active, and the zombie group gets 0 and is inactive. ChangeUI later fades from these values.
    for (auto [group, shown] :
         {std::pair{_humanUIGroup, !zombie}, std::pair{_zombieUIGroup, zombie}}) {
        if (!group) continue;
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetInteractable(shown);
        group->gameObject()->SetActive(shown);
    }
    // The match just played reaches the leaderboards.
    if (BackendManager::IsLoggedIn() && !first) {
        // Zombie play sends its own figure alone. Other play sends the solo and team figures
        // together with the best kill count and the play time.
        if (zombie)
            BackendManager::SendZombieScore(UserManager::GetExp(MAIN_MODE::ZOMBIE));
        else
            BackendManager::SendScore(UserManager::GetExp(MAIN_MODE::SOLO),
                                      UserManager::GetExp(MAIN_MODE::TEAM),
                                      UserManager::GetBestKillCount(), UserManager::GetPlayTime());
    }
    TeamManager::ResetScore();

    if (!BackendManager::IsLoggedIn() && first) {
        // The restore road arrives here without a login: the start-up road
        // runs again and logs in with the restored id.
        engine::Log::Debug("lobby: not logged in; back to the start-up");
        engine::SceneManager::LoadScene("LogoScene");
        // Returning here skips the counters and the prompt, so the lobby that follows the login is
        // again treated as the first.
        return;
    }

    // Must come before the two increments, since the prompt rules receive the entries completed
    // before this one: 0 on the first entry, 1 on the second. An ad shown here sets _adCheckCount
    // to 0, and the increment below makes it 1, which is what the next entry sees.
    ShowEntryPrompt();
    ++_playTime;
    ++_adCheckCount;

    if (BackendManager::IsLoggedIn()) {
        BackendManager::LoadTime();
        // The first entry has no finished match behind it, so nothing is sent to the cloud. Later
        // entries send what LoadFromFile returns, not the profile held in memory.
        if (!first)
            BackendManager::SaveWithCheck(UserManager::LoadFromFile(), UserManager::_saveCount,
                                          nullptr);
    } else {
        // Reached only on a later entry, because a first entry without a login has already
        // returned above.
        BackendManager::Login(nullptr);
    }
    GrantMilestoneSkins();

    // Clears what the last match left behind, so that the next one starts with room time zero, no
    // create mark and fresh player data.
    NetworkManager::SetRoomTime(0.0f);
    NetworkManager::SetIsCreate(false);
    PlayManager::ResetPlayerData();
}

// Gathers the facts and leaves the choice to ChooseEntryPrompt. It returns a single value, so two
// prompts cannot compete on one entry.
void LobbyScene::ShowEntryPrompt() {
    lobbyrules::EntryFacts facts;
    facts.isClose = NetworkManager::IsClose();
    facts.playCount = UserManager::GetPlayCount();
    facts.lobbyEntries = _playTime;
    facts.food = UserManager::GetFood();
    facts.reviewFinish = UserManager::_reviewFinish;
    facts.registered = BackendManager::IsRegistered();
    switch (lobbyrules::ChooseEntryPrompt(facts)) {
        case lobbyrules::EntryPrompt::Disconnected:
            PopupManager::OKPopup(0, "net_disconnected", nullptr);
            break;
        case lobbyrules::EntryPrompt::Training:
            // The callback captures nothing and goes through the static Play, which finds the
            // lobby itself. An answer other than "ok" starts no match.
            PopupManager::OKCancelPopup(0, "ask_training", [](int, const std::string& button) {
                if (button == "ok") Play(PLAY_MODE::TRAINING);
            });
            break;
        case lobbyrules::EntryPrompt::Review: {
            // Asked once per profile: the flag is saved before the popup shows.
            UserManager::_reviewFinish = true;
            UserManager::Save();
            engine::GameObject* review = ResourceManager::Load("UI/ReviewUI", nullptr, {0, 0, 0});
            if (!review) break;
            if (auto* ui = review->GetComponent<OkCancelUI>())
                ui->Initialize(0, "", &LobbyScene::ReviewCallback);
            PopupManager::Popup(review);
            break;
        }
        case lobbyrules::EntryPrompt::Register:
            PopupManager::RegisterPopup();
            break;
        case lobbyrules::EntryPrompt::SaleOrAd: {
            const bool saleStarted = EventManager::CheckCurrentEvent(true);
            const int64_t now = Util::GetSystemTime();
            // The ad is attempted only when the rule says it is due. The time and the count are
            // reset only if one was really shown, so when no ad is ready the count keeps growing
            // and the next entry that reaches this case can try again.
            if (lobbyrules::InterstitialDue(saleStarted, UserManager::_removeAD, _adCheckCount, now,
                                            _lastAdTime) &&
                ShowFullBannerAD()) {
                _lastAdTime = now;
                _adCheckCount = 0;
            }
            break;
        }
        case lobbyrules::EntryPrompt::None:
            break;
    }
}

// In the editor a popup stands in for the ad and counts as shown, so the caller's counters behave
// as they do on a device. On a device, false means no ad was ready and nothing appeared.
bool LobbyScene::ShowFullBannerAD() {
    if (engine::Device::isEditor()) {
        PopupManager::OKPopup(0, "TEST : Full banner AD", nullptr);
        return true;
    }
    services::AdMediation& ads = services::AdMediation::Get();
    if (!ads.IsInterstitialReady()) return false;
    ads.ShowInterstitial();
    return true;
}

// Runs on every completed entry, so it must be harmless to repeat: a skin already collected is
// passed over. With _val1 at 10, ad level 9 gives nothing and level 10 grants the skin. A missing
// design row counts as not reached.
void LobbyScene::GrantMilestoneSkins() {
    struct Milestone {
        bool reached;
        SKIN skin;
    };
    const EtcData* adBonus = DataManager::GetEtcData("ad_level_bonus");
    const EtcData* today = DataManager::GetEtcData("today_reward");
    for (Milestone m :
         {Milestone{adBonus && UserManager::GetADLevel() >= static_cast<int>(adBonus->_val1),
                    SKIN::COURIER},
          Milestone{today && UserManager::GetConnectCount() >= static_cast<int>(today->_val2),
                    SKIN::GHILLIE2}}) {
        // A null skin covers two cases, a milestone not reached and a skin without design data.
        // Both end without a reward.
        const SkinData* skin = m.reached ? DataManager::GetSkinData(m.skin) : nullptr;
        if (skin && !SkinManager::IsCollected(skin->_id)) SkinManager::SkinReward(skin->_id);
    }
}

void LobbyScene::ReviewCallback(int, const std::string& button) {
    if (button == "ok") engine::Device::OpenURL(kStoreLink);
}

// ---------------------------------------------------------------- every frame

void LobbyScene::Update() {
    // Runs once per lobby, on the first frame with a login. The last nickname sent is kept for the
    // whole process, so returning from a match does not send an unchanged name again.
    if (!_startRankLoad && BackendManager::IsLoggedIn()) {
        if (UserManager::GetNickname() != _lastNickname.value()) {
            BackendManager::SetNickname(UserManager::GetNickname());
            _lastNickname = UserManager::GetNickname();
        }
        _startRankLoad = true;
    }
    // Waits for as long as the news list is empty. Once news is there the flag is set even if the
    // window fails to load, which keeps the load from being tried again every frame.
    if (!_checkNews && !BackendManager::GetNewsList().empty()) {
        const NewsData& news = BackendManager::GetNewsList().front();
        if (engine::GameObject* notice = ResourceManager::Load("UI/NoticeUI", nullptr, {0, 0, 0})) {
            if (auto* ui = notice->GetComponent<NoticeUI>())
                ui->Initialize(news._title, news._detail);
            PopupManager::Popup(notice);
        }
        _checkNews = true;
    }
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) Back();
}

// One press undoes one layer, from the top down: an open popup, then the friend window, then the
// question about leaving the game. While a room is being joined the key does nothing.
void LobbyScene::Back() {
    if (_matching) return;
    if (PopupManager::Back()) return;
    if (_friendMatchingPopup && _friendMatchingPopup->activeSelf()) {
        _friendMatchingPopup->SetActive(false);
        return;
    }
    // The popup's answer may come after this lobby is gone, so the callback holds a reference that
    // can turn null instead of a bare this.
    engine::Ref<LobbyScene> self(this);
    PopupManager::OKCancelPopup(0, "ask_exit", [self](int id, const std::string& button) {
        if (LobbyScene* lobby = self.get()) lobby->ExitPopupCallback(id, button);
    });
}

void LobbyScene::ExitPopupCallback(int, const std::string& button) {
    if (button == "ok") StartSequence(QuitGame());
}

engine::Sequence LobbyScene::QuitGame() {
    // The lobby goes on running for these 1.5 seconds, and the quit then falls at the end of a
    // frame.
    co_await engine::WaitSeconds(1.5f);
    co_await engine::EndOfFrame();
    engine::Device::Quit();
}
