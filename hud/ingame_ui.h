#pragma once
// The heads-up display of human play, one per play scene (and one in the
// training scene), reached through static getters that answer null when
// the scene has no human display.
//
// It sets itself up on its first frame and at every spawn of the local
// player (Initialize), keeps the food counter, the time-limit panel and
// the shot-mode switch current every frame, runs the consumables' casts
// (ItemCast) and the grenade aiming, and hosts the mission cell, the kill
// notification and the emoticon list. Every object field is set by the
// template and may be absent; every step skips what is missing.
//
// The aiming touch is followed by its finger id: lifting another finger
// leaves it alone, however the touches are ordered afterwards.

#include <vector>

#include <glm/vec2.hpp>

#include "hud/item_cast.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"

class InventoryStatsUI;
class MissionCellUI;
class NotificationUI;
class HudPlayer;

class IngameUI : public engine::Behaviour {
public:
    static constexpr int MAX_PICKABLE_WEAPON_COUNT = 3;

    // ---- set in the scene; each may be absent ----
    engine::Ref<engine::Text> _point;
    // The weapon slot cells, hidden while a grenade is aimed.
    std::vector<engine::Ref<engine::GameObject>> _weapons;
    engine::Ref<engine::Text> _healText, _bandageText, _drinkText;
    engine::Ref<InventoryStatsUI> _helmetStats, _armorStats, _shoesStats, _scopeStats, _panStats;
    engine::Ref<engine::Image> _healCast, _bandageCast, _drinkCast, _bombCast;
    engine::Ref<engine::GameObject> _heal, _bandage, _drink;
    engine::Ref<engine::GameObject> _bombOn, _bombOff;
    engine::Ref<engine::GameObject> _autoShotOn, _autoShotOff;
    engine::Ref<engine::GameObject> _bombInfo;
    engine::Ref<engine::GameObject> _casting;
    engine::Ref<engine::Image> _castIcon, _castProgress;
    engine::Ref<engine::Text> _castTime, _castText;
    engine::Ref<NotificationUI> _killUI;
    engine::Ref<MissionCellUI> _missionUI;
    engine::Ref<engine::GameObject> _timeleap;
    engine::Ref<engine::Text> _timeleapTime;
    engine::Ref<engine::GameObject> _timeleapBar;  // drawn by its horizontal scale
    engine::Ref<engine::GameObject> _emoticonList;
    engine::Ref<engine::GameObject> _grenadeUI;
    engine::Ref<engine::Text> _grenadeCount;
    engine::Ref<engine::GameObject> _mineUI;
    engine::Ref<engine::Image> _mineCast;
    engine::Ref<engine::Text> _mineCount;
    engine::Ref<engine::GameObject> _bottom, _leftTop;
    engine::Ref<engine::GameObject> _subWeapon, _mainWeapon, _shotType;

    // ---- the display ----
    // Re-binds the display to the local player at its spawn: counts, the
    // automatic mode, the bomb button, the bottom bar (hidden in zombie form).
    void Initialize();
    bool IsAutoShot() const { return _autoShot; }
    // Button handlers of the shot-mode switch and the emoticon button.
    void AutoShot();
    void SingleShot();
    void Emoticon();
    // Starts a new mission when the cell's mission is finished.
    void ResetMissionUI();

    static IngameUI* Current();
    static MissionCellUI* GetMissionUI();
    static engine::GameObject* GetLeftTopUI();
    static engine::GameObject* GetMineUI();
    static engine::GameObject* GetGrenadeUI();
    static engine::GameObject* GetHealingPackUI();
    static engine::GameObject* GetBandageUI();
    static engine::GameObject* GetDrinkUI();
    static engine::GameObject* GetSubWeaponUI();
    static engine::GameObject* GetMainWeaponUI();
    static engine::GameObject* GetShotTypeUI();
    // The kill notification with the local player's kill count, 3 seconds.
    static void InitKillNotification(int count);

    // ---- consumables and casting ----
    // Button handler of the heal, bandage, drink and bomb buttons: starts,
    // switches or cancels a cast, enters or leaves aiming, or uses at once.
    void UseItem(INVENTORY type);
    bool IsItemCasting() const { return _cast.IsCasting(); }
    // Draws a cast's progress on its button and the casting panel.
    void SetItemCast(INVENTORY type, float current, float max);
    // Empties every cast drawing.
    void InitItemCast();
    // Applies one item of the kind (the mine is laid through the master).
    void UseInventory(INVENTORY type);
    // Level pips and the held counts from the local player's inventory.
    void ResetInventoryCount();
    static float GetFullCastTime(INVENTORY t) { return ItemCast::FullCastTime(t); }
    static float GetCastTime(INVENTORY t) { return ItemCast::CastTime(t); }
    // The local player is alive and below that share of its maximum HP.
    bool CheckRecoveryableHp(float limitRate) const;
    // The local player took damage: refreshes the heal preview of a heal cast.
    void SetDamage(float damage);
    const ItemCast& GetCast() const { return _cast; }

    // ---- bombs and aiming ----
    // Shows the bomb button of the mounted bomb type.
    void ResetBomb();
    // Enters or leaves grenade aiming.
    void SetBomb(bool on);
    // Ends aiming and throws at the marker.
    void UseBomb();
    // The finger id of the first touch in the same phase group as
    // `touchPhase` ({began}, {moved, stationary}, {ended, cancelled}), or -1.
    static int FindTouchIndex(engine::TouchPhase touchPhase);
    int GetAimingFinger() const { return _touchFinger; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<IngameUI>> _instance;

    void UpdateTimeLimit();
    // False when a cast was cancelled: the rest of the frame is skipped.
    bool UpdateCast(HudPlayer& player);
    void UpdateAiming(HudPlayer& player);
    void ShowCastPanel(INVENTORY type);
    void ApplyLayoutOffsets();
    // Consumes one and applies what follows (counts, achievements, the
    // mine's placement); false when none was held.
    bool ConsumeInventory(INVENTORY type);

    ItemCast _cast;
    int _currentFood = -1;
    int _touchFinger = -1;
    bool _autoShot = true;
};
