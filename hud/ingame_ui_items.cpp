// The human display's consumable buttons: casts, their drawing, applying an
// item and the counters.

#include <algorithm>
#include <cctype>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/inventory_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/strings/string_manager.h"
#include "hud/bar_math.h"
#include "hud/hud_format.h"
#include "hud/hud_match.h"
#include "hud/ingame_ui.h"
#include "hud/inventory_stats_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "match/match_protocol.h"
#include "platform/core/time.h"
#include "profile/achievement_manager.h"
#include "profile/weapon_manager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* o = go.get(); o && o->activeSelf() != on) o->SetActive(on);
}

void SetWaitHpRecovery(float hp) {
    if (PlayerHPBarUI* bar = PlayerHPBarUI::Current()) bar->SetWaitHpRecovery(hp);
}

// These bombs are readied through SetBomb instead of being cast; MINE and NONE are not among them.
bool IsGrenadeClass(BOMB_TYPE type) {
    return type == BOMB_TYPE::GRENADE || type == BOMB_TYPE::HONEY || type == BOMB_TYPE::FIRE;
}

// The lambda takes unsigned char because std::tolower is undefined for most negative values, which
// a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// limitRate is a share of the maximum HP and the comparison is strict: with 100 max HP and a limit
// of 0.75, 74 HP passes and 75 does not. No player, or a dead one, gives false.
bool IngameUI::CheckRecoveryableHp(float limitRate) const {
    HudPlayer* player = HudMatch::Player();
    return player && player->IsLive() && player->GetCurrentHP() < player->GetMaxHP() * limitRate;
}

// Handles a press of an item button, and is also how UpdateCast cancels a cast. The checks run in
// order: a running cast, control of the player, a readied bomb, then the record and the stock.
// What passes is cast, readied as a bomb or applied at once, depending on the full cast time and
// the type.
void IngameUI::UseItem(INVENTORY type) {
    if (_cast.IsCasting()) {
        const INVENTORY running = _cast.Type();
        SetItemCast(running, 0.0f, 1.0f);
        if (type != INVENTORY::BOMB) SetWaitHpRecovery(0.0f);
        // This has to stay ahead of the player and stock checks, so that a cast can be cancelled
        // even when the player is dead or has lost control.
        if (type == running) {
            // The same button again cancels, consuming nothing.
            Show(_casting, false);
            _cast.Stop();
            return;
        }
    }
    HudPlayer* player = HudMatch::Player();
    if (!player || !player->IsContol()) return;
    // While a bomb is ready, pressing an item only puts the bomb away; using the item takes
    // another press.
    if (player->GetBombReady()) {
        SetBomb(false);
        return;
    }
    const InventoryData* data = DataManager::GetInventoryData(type);
    if (!data || player->GetInventory(type) < 1) return;
    // The unshortened time decides whether there is a cast, so an item that QUICK_RECOVERY brings
    // down to 0 seconds still goes through Start and UpdateCast.
    const float full = ItemCast::FullCastTime(type);
    if (full != 0.0f) {
        if (type == INVENTORY::HEAL || type == INVENTORY::BANDAGE) {
            // Refused before Start, so a player with too much HP neither casts nor uses up the
            // item.
            if (!CheckRecoveryableHp(data->_limit)) return;
            SetWaitHpRecovery(player->GetHpRecovery(type, data->_value, data->_limit));
        }
        // With a full time of 4 s and 1 s taken off by the ability, Start gets 4 and 3, and
        // UpdateCast then draws from just below 3/4 downwards.
        _cast.Start(type, full, ItemCast::CastTime(type), player->GetPosition());
        ShowCastPanel(type);
        if (engine::Image* progress = _castProgress.get()) progress->SetFillAmount(1.0f);
        if (engine::Text* time = _castTime.get())
            time->SetText(hudformat::OneDecimal(_cast.Current()) + "s");
        if (data->_castSound) SoundManager::PlayEffect(data->_castSound, player->GetPosition());
        return;
    }
    if (type == INVENTORY::BOMB) {
        // Another item's button does not stop a running cast, so this test keeps a grenade from
        // being readied during one.
        if (IsGrenadeClass(WeaponManager::GetBombType()) && !_cast.IsCasting()) SetBomb(true);
        return;
    }
    UseInventory(type);
}

// A bomb's key is built from the mounted weapon's name in lower case, so a _name of "Mine" gives
// "cast_mine"; other items use their record's name unchanged. Without a record the title is empty
// and the icon null, which clears what the last cast left.
void IngameUI::ShowCastPanel(INVENTORY type) {
    Show(_casting, true);
    std::string title;
    const engine::Sprite* icon = nullptr;
    if (type == INVENTORY::BOMB) {
        if (const WeaponData* bomb = WeaponManager::GetMountedData(WEAPON_DETAIL::GRENADE)) {
            title = StringManager::GetString("cast_" + Lower(bomb->_name));
            icon = ResourceManager::LoadSprite(bomb->_icon);
        }
    } else if (const InventoryData* data = DataManager::GetInventoryData(type)) {
        title = StringManager::GetString("cast_" + data->_name);
        icon = ResourceManager::LoadSprite(data->_icon);
    }
    if (engine::Text* text = _castText.get()) text->SetText(std::move(title));
    if (engine::Image* image = _castIcon.get()) image->SetSprite(icon);
}

// Returns false only when the cast was cancelled in this frame; no cast, a running one and a
// completed one all give true.
bool IngameUI::UpdateCast(HudPlayer& player) {
    if (!_cast.IsCasting()) return true;
    const INVENTORY type = _cast.Type();
    switch (_cast.Update(player.GetPosition(), player.IsLive(), engine::Time::deltaTime())) {
        case ItemCast::Tick::CANCELLED:
            // Update leaves the cast marked as running when it reports CANCELLED, so UseItem with
            // the same type takes its cancel branch and calls Stop.
            UseItem(type);
            return false;
        case ItemCast::Tick::COMPLETED:
            SetItemCast(type, _cast.Current(), _cast.Max());
            Show(_casting, false);
            SetWaitHpRecovery(0.0f);
            UseInventory(type);
            return true;
        case ItemCast::Tick::RUNNING:
            SetItemCast(type, _cast.Current(), _cast.Max());
            return true;
        case ItemCast::Tick::IDLE:
            break;
    }
    return true;
}

void IngameUI::SetItemCast(INVENTORY type, float current, float max) {
    const float f = hudbar::Fill(current, max);
    engine::Image* button = nullptr;
    switch (type) {
        case INVENTORY::HEAL:
            button = _healCast.get();
            break;
        case INVENTORY::DRINK:
            button = _drinkCast.get();
            break;
        case INVENTORY::BANDAGE:
            button = _bandageCast.get();
            break;
        // The mine and the grenade class have separate buttons; with no bomb mounted, only the
        // shared progress image and the time text change.
        case INVENTORY::BOMB: {
            const BOMB_TYPE bomb = WeaponManager::GetBombType();
            if (bomb == BOMB_TYPE::MINE)
                button = _mineCast.get();
            else if (IsGrenadeClass(bomb))
                button = _bombCast.get();
            break;
        }
        default:
            break;
    }
    if (button) button->SetFillAmount(f);
    if (engine::Image* progress = _castProgress.get()) progress->SetFillAmount(f);
    if (engine::Text* time = _castTime.get())
        time->SetText(hudformat::OneDecimal(_cast.Current()) + "s");
}

void IngameUI::InitItemCast() {
    // Walks the enum by number, so an item is reset only if its value lies from HELMET to BOMB.
    for (int t = static_cast<int>(INVENTORY::HELMET); t <= static_cast<int>(INVENTORY::BOMB); ++t)
        SetItemCast(static_cast<INVENTORY>(t), 0.0f, 1.0f);
}

bool IngameUI::ConsumeInventory(INVENTORY type) {
    HudPlayer* player = HudMatch::Player();
    // Nothing below may run when the use fails, or the achievements, the mine message and the
    // sound would come without an item being spent.
    if (!player || !player->UseInventory(type)) return false;
    if (type == INVENTORY::BOMB) {
        AchievementManager::Add(ACHIEVEMENT_TYPE::USE_BOMB, 1);
        const WeaponData* mine = DataManager::GetWeaponData("Mine");
        // The master client gets position, power and range in this order, which the receiver of
        // RpcMine has to match.
        if (WeaponManager::GetBombType() == BOMB_TYPE::MINE && mine)
            player->Send(
                rpc::RpcMine, relay::RpcTarget::Master(),
                {relay::Value(player->GetPosition()),
                 relay::Value(WeaponManager::GetValue(mine, WEAPON_VALUE::POWER, true, true, true)),
                 relay::Value(
                     WeaponManager::GetValue(mine, WEAPON_VALUE::RANGE, true, true, true))});
    }
    if (type == INVENTORY::DRINK) AchievementManager::Add(ACHIEVEMENT_TYPE::USE_DRINK, 1);
    const InventoryData* data = DataManager::GetInventoryData(type);
    if (data && data->_effectSound)
        SoundManager::PlayEffect(data->_effectSound, player->GetPosition());
    ResetInventoryCount();
    return true;
}

void IngameUI::UseInventory(INVENTORY type) {
    ConsumeInventory(type);
}

void IngameUI::ResetInventoryCount() {
    HudPlayer* player = HudMatch::Player();
    // Without a player all counts read as 0.
    auto held = [player](INVENTORY kind) { return player ? player->GetInventory(kind) : 0; };
    const std::pair<const engine::Ref<InventoryStatsUI>*, INVENTORY> pips[] = {
        {&_helmetStats, INVENTORY::HELMET}, {&_armorStats, INVENTORY::ARMOR},
        {&_shoesStats, INVENTORY::SHOES},   {&_scopeStats, INVENTORY::SCOPE},
        {&_panStats, INVENTORY::PAN},
    };
    for (const auto& [row, kind] : pips)
        if (InventoryStatsUI* stats = row->get()) stats->SetLevel(held(kind));
    if (engine::Text* t = _healText.get()) t->SetText(std::to_string(held(INVENTORY::HEAL)));
    if (engine::Text* t = _bandageText.get()) t->SetText(std::to_string(held(INVENTORY::BANDAGE)));
    if (engine::Text* t = _drinkText.get()) t->SetText(std::to_string(held(INVENTORY::DRINK)));
    engine::Text* bombCount =
        WeaponManager::GetBombType() == BOMB_TYPE::MINE ? _mineCount.get() : _grenadeCount.get();
    if (bombCount) bombCount->SetText(std::to_string(held(INVENTORY::BOMB)));
}

// The amount of damage is not used. During a heal or bandage cast the expected recovery is asked
// for again, because it was worked out before the HP changed.
void IngameUI::SetDamage(float) {
    if (!_cast.IsCasting()) return;
    const INVENTORY type = _cast.Type();
    if (type != INVENTORY::HEAL && type != INVENTORY::BANDAGE) return;
    const InventoryData* data = DataManager::GetInventoryData(type);
    HudPlayer* player = HudMatch::Player();
    if (!data || !player || !CheckRecoveryableHp(data->_limit)) return;
    SetWaitHpRecovery(player->GetHpRecovery(type, data->_value, data->_limit));
}
