#pragma once
// The heads-up display of human play, one per play scene. Reached through
// static getters that answer null when the scene has no human display.
//
// So far: the mission cell, the top-left panel and the mine button as the
// match core needs them; the counters, buttons and aiming join later.

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class MissionCellUI;

class IngameUI : public engine::Behaviour {
public:
    // Set in the scene; each may be absent.
    engine::Ref<MissionCellUI> _missionUI;
    engine::Ref<engine::GameObject> _leftTop;
    engine::Ref<engine::GameObject> _mineUI;

    static MissionCellUI* GetMissionUI();
    static engine::GameObject* GetLeftTopUI();
    static engine::GameObject* GetMineUI();
    // Starts a new mission when the cell's mission is finished.
    void ResetMissionUI();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<IngameUI>> _instance;
};
