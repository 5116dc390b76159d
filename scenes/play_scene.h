#pragma once
// The controller of the two match scenes, "PlayScene" and "TeamPlayScene":
// one per scene, reached through its static operations, which do nothing
// outside a match scene.
//
// So far: the start-position prompt and the ranking refresh the match
// rules ask for; the scene's panels, frame timeline, spawning, revive and
// rejoin join with the play-scene work.

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class PlayScene : public engine::Behaviour {
public:
    // Popup id of the start-position prompt.
    static constexpr int REPOS_POPUP = 0;

    // Set in the scene; may be absent.
    engine::Ref<engine::GameObject> _startPositionUI;

    // The scene's controller, or null outside a match scene.
    static PlayScene* Current();

    // Opens the start-position prompt; nothing without a controller or a prompt.
    static void CreateReposPopup();
    // Refreshes the ranking: the two-team panel's in TEAM_POINT, the rank
    // panel's otherwise; nothing without a controller. Neither ranking exists
    // yet, so this only marks where they refresh.
    static void ResetRankUI();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<PlayScene>> _instance;
};
