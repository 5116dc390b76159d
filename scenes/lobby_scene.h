#pragma once
// "LobbyScene" and its controller, the hub between matches. On every entry
// it sets the frame rate, brings the managers up on the first entry of the
// process, posts the statistics of the match just played, shows at most one
// entry prompt, refreshes the server time and saves the profile to the cloud
// with the session check, and grants the milestone skins. Every frame it
// sends the nickname once, checks the daily reward, shows the first news
// item once per process and handles the back key. (The daily reward's
// check waits for its window, which grants the reward.) A mode choice records the
// mode, finds or makes a room through NetworkManager with a grade from the
// solo rating, and loads the match scene behind a percentage.
//
// The lobby's panels and menus come with their own work; the scene so far
// carries the mode choice (the default, time-limit and two-team modes), the
// matchmaking overlay and the match-loading screen.

#include <cstdint>
#include <string>

#include "foundation/types/game_enums.h"
#include "match/match_protocol.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class LobbyScene : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "LobbyScene";
    static constexpr const char* kStoreLink = "market://details?id=com.quorvane.ashfallow";

    // Set by the scene builder; any may be absent.
    engine::CanvasGroup* _humanUIGroup = nullptr;
    engine::CanvasGroup* _zombieUIGroup = nullptr;
    engine::GameObject* _matchingUI = nullptr;
    engine::GameObject* _loadingUI = nullptr;
    engine::Text* _loadingProgress = nullptr;
    engine::GameObject* _friendMatchingPopup = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- mode choice and match start ----
    // Records the mode and starts it: training loads at once, every other
    // mode finds a room first.
    static void Play(PLAY_MODE mode);
    void JoinPlayRoom(int retry);
    // The friend room: joins a friend's by name or makes a closed one.
    static void FriendCreateJoinRoom(const std::string& name, CONNECT_TYPE type);
    void OnJoinedCallback(bool connect, int errorCode);
    static void SetPlayType(PLAY_TYPE type);
    static bool GetMatching();

    // ---- the rest of the entry and frame work ----
    void Back();
    static void ReviewCallback(int id, const std::string& button);
    void ExitPopupCallback(int id, const std::string& button);

    // The current lobby's controller, or null.
    static LobbyScene* Current() { return _instance.value().get(); }
    // Lobby entries completed in this process.
    static int EntryCount() { return _playTime; }
    bool matching() const { return _matching; }

private:
    void FirstEntry();
    void ShowEntryPrompt();
    // The interstitial; whether one was shown.
    static bool ShowFullBannerAD();
    void GrantMilestoneSkins();
    engine::Sequence LoadGame(std::string sceneName);
    engine::Sequence ChangeUI(engine::CanvasGroup* origin, engine::CanvasGroup* target);
    engine::Sequence QuitGame();

    static inline engine::EngineLocal<engine::Ref<LobbyScene>> _instance;
    static inline engine::EngineLocal<int> _playTime{0};
    static inline engine::EngineLocal<int> _adCheckCount{0};
    static inline engine::EngineLocal<int64_t> _lastAdTime{0};
    static inline engine::EngineLocal<bool> _checkNews{false};
    static inline engine::EngineLocal<std::string> _lastNickname;

    bool _matching = false;
    bool _startRankLoad = false;
    bool _checkedToday = false;
    std::string _sceneName;
};

// Registers "LobbyScene".
void RegisterLobbyScene();
