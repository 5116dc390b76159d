/*
 * Keeps the heads-up display in step with the match by copying state from the managers and the
 * local player into scene objects. Awake registers the display for the static getters, Start
 * prepares the panels once, and Initialize redoes the parts that depend on the player. Update then
 * refreshes time, weapon cells and food before it advances a cast and the grenade aiming. The
 * shot-mode flag set here is also read by the aiming code, which restores the switch from it.
 */
#include "hud/ingame_ui.h"

#include "foundation/data/data_manager.h"
#include "foundation/options/option_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "hud/bar_math.h"
#include "hud/hud_match.h"
#include "hud/mission_cell_ui.h"
#include "hud/notification_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "match/play_manager.h"
#include "profile/weapon_manager.h"

namespace {

// Calls SetActive only on a real change, so Update can call this every frame without toggling
// objects again.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* o = go.get(); o && o->activeSelf() != on) o->SetActive(on);
}

// Adds to the current position instead of setting it, so a second call shifts the object again: an
// offset of 10 applied twice moves it by 20.
void AddOffset(const engine::Ref<engine::GameObject>& go, CHANGEABLE_UI kind) {
    if (engine::GameObject* o = go.get())
        o->transform()->SetLocalPosition(o->transform()->localPosition() +
                                         OptionManager::GetOffset(kind));
}

}  // namespace

IngameUI* IngameUI::Current() {
    return _instance.value().get();
}

// The food value -1 differs from any real count, so the first Update with a player writes the text
// even when the count is 0.
void IngameUI::Awake() {
    _instance = this;
    _currentFood = -1;
}

// Clears the registration only if it is still this display's own; one that woke before this was
// destroyed stays registered.
void IngameUI::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

MissionCellUI* IngameUI::GetMissionUI() {
    return _instance ? _instance->_missionUI.get() : nullptr;
}

#define HUD_GETTER(name, field)                              \
    engine::GameObject* IngameUI::name() {                   \
        return _instance ? _instance->field.get() : nullptr; \
    }
HUD_GETTER(GetLeftTopUI, _leftTop)
HUD_GETTER(GetMineUI, _mineUI)
HUD_GETTER(GetGrenadeUI, _grenadeUI)
HUD_GETTER(GetHealingPackUI, _heal)
HUD_GETTER(GetBandageUI, _bandage)
HUD_GETTER(GetDrinkUI, _drink)
HUD_GETTER(GetSubWeaponUI, _subWeapon)
HUD_GETTER(GetMainWeaponUI, _mainWeapon)
HUD_GETTER(GetShotTypeUI, _shotType)
#undef HUD_GETTER

void IngameUI::ResetMissionUI() {
    // A mission still in progress is left untouched.
    MissionCellUI* cell = _missionUI.get();
    if (cell && cell->IsFinished()) cell->Initialize();
}

void IngameUI::InitKillNotification(int count) {
    NotificationUI* kill = _instance ? _instance->_killUI.get() : nullptr;
    if (!kill) return;
    // Start leaves the notification hidden, so it has to be activated before it is filled.
    kill->gameObject()->SetActive(true);
    kill->Initialize(NOTI_TYPE::KILL, 3.0f, count, StringManager::GetString("kill_count"), nullptr);
}

void IngameUI::Start() {
    ResetInventoryCount();
    if (PlayerHPBarUI* bar = PlayerHPBarUI::Current()) bar->Initialize();
    InitItemCast();
    Show(_bombOn, true);
    // The icon sits on the child named "Item". Without that child, its Image or a mounted
    // grenade-class weapon, the existing sprite stays.
    if (engine::GameObject* on = _bombOn.get()) {
        engine::Transform* item = on->transform()->Find("Item");
        engine::Image* icon = item ? item->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (const WeaponData* bomb = WeaponManager::GetMountedData(WEAPON_DETAIL::GRENADE);
            bomb && icon)
            icon->SetSprite(ResourceManager::LoadSprite(bomb->_icon));
    }
    Show(_bombOff, false);
    Show(_bombInfo, false);
    Show(_casting, false);
    Show(_timeleap, PlayManager::GetMode() == PLAY_MODE::TIMELIMIT);
    // Belongs here and not in Initialize, which runs at every spawn and would push the buttons
    // further away each time.
    ApplyLayoutOffsets();
    if (NotificationUI* kill = _killUI.get()) kill->gameObject()->SetActive(false);
    if (MissionCellUI* cell = _missionUI.get())
        cell->gameObject()->SetActive(PlayManager::Mission());
    AutoShot();
}

void IngameUI::ApplyLayoutOffsets() {
    AddOffset(_grenadeUI, CHANGEABLE_UI::BOMB);
    AddOffset(_mineUI, CHANGEABLE_UI::BOMB);
    AddOffset(_heal, CHANGEABLE_UI::HEALINGPACK);
    AddOffset(_bandage, CHANGEABLE_UI::BANDAGE);
    AddOffset(_drink, CHANGEABLE_UI::DRINK);
    AddOffset(_subWeapon, CHANGEABLE_UI::SUB_WEAPON);
    AddOffset(_mainWeapon, CHANGEABLE_UI::MAIN_WEAPON);
    AddOffset(_shotType, CHANGEABLE_UI::SHOT_TYPE);
}

void IngameUI::Initialize() {
    ResetInventoryCount();
    AutoShot();
    ResetBomb();
    // Either zombie condition alone hides the bar. With no local player its visibility stays as it
    // was.
    if (HudPlayer* player = HudMatch::Player())
        Show(_bottom, !player->IsZombieForm() && player->GetPlayType() != PLAY_TYPE::ZOMBIE);
}

void IngameUI::AutoShot() {
    _autoShot = true;
    Show(_autoShotOn, true);
    Show(_autoShotOff, false);
}

void IngameUI::SingleShot() {
    _autoShot = false;
    Show(_autoShotOn, false);
    Show(_autoShotOff, true);
}

void IngameUI::Emoticon() {
    if (engine::GameObject* list = _emoticonList.get()) list->SetActive(!list->activeSelf());
}

void IngameUI::Update() {
    // Runs before the player check, so the clock goes on while there is no local player.
    UpdateTimeLimit();
    HudPlayer* player = HudMatch::Player();
    if (!player) return;
    const bool aiming = player->GetBombReady();
    for (const auto& cell : _weapons) Show(cell, !aiming);
    const int food = PlayManager::GetFood();
    // The text is formatted again only when the count changes.
    if (food != _currentFood) {
        _currentFood = food;
        if (engine::Text* point = _point.get()) point->SetText(Util::IntToCommaString(food));
    }
    if (!UpdateCast(*player)) return;
    UpdateAiming(*player);
}

void IngameUI::UpdateTimeLimit() {
    if (PlayManager::GetMode() != PLAY_MODE::TIMELIMIT) return;
    const float limit = DataManager::GetTimeLimitMaxPlayTime();
    const float t = PlayManager::GetTime();
    std::string text;
    float bar;
    // Once the game is over the panel reads zero, even if it ended with time left.
    if (PlayManager::IsGameOver()) {
        text = Util::TimeToStringMS(0);
        bar = 0.0f;
    } else {
        // The cast drops fractions: limit 300 and time 120.7 leave 179.3, passed on as 179. The
        // clamp keeps a time past the limit from going negative.
        text = Util::TimeToStringMS(static_cast<int64_t>(std::max(limit - t, 0.0f)));
        // The bar shows what remains: a fill of 0.25 gives a scale of 0.75. A limit of zero or
        // less skips the division and gives an empty bar.
        bar = limit > 0.0f ? 1.0f - hudbar::Fill(t, limit) : 0.0f;
    }
    if (engine::Text* time = _timeleapTime.get()) time->SetText(std::move(text));
    if (engine::GameObject* go = _timeleapBar.get())
        go->transform()->SetLocalScale({bar, 1.0f, 1.0f});
}
