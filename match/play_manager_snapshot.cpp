// PlayManager: the rejoin snapshot of the local player.

#include "foundation/data/records/weapon_data.h"
#include "match/match_character.h"
#include "match/match_mission.h"
#include "match/match_roster.h"
#include "match/network_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace {

constexpr const char* kChicken = "Chicken";

// False for null as well, so callers must test the pointer themselves before using the record.
bool IsChicken(const WeaponData* data) {
    return data && data->_name == kChicken;
}

}  // namespace

void PlayManager::SavePlayerData() {
    PlayManager* self = Self("SavePlayerData");
    if (!self) return;
    // The old snapshot goes before the player is looked up, so a save that fails leaves none
    // instead of an outdated one.
    if (self->_saveData) ResetPlayerData();
    MatchCharacter* player = MatchRoster::LocalPlayer();
    if (!player) {
        engine::Log::Error("PlayManager::SavePlayerData without a local player");
        return;
    }
    RoomData data;
    data._hp = player->GetCurrentHP();
    data._player_kill = player->GetKillPlayerCount();
    data._zombie_kill = player->GetKillZombieCount();
    data._special_kill = player->GetKillSpecialCount();
    data._carry_Chicken = player->GetCarryCount();
    data._food = self->_food;
    data._rebirth = self->_rebirthCount;
    // Without a body the position keeps the default of RoomData.
    if (engine::GameObject* body = player->GetCharacterObject())
        data._position = body->transform()->position();
    data._missionData = MatchMission::Current().GetMission();
    data._missionValue = MatchMission::Current().GetValue();
    data._death = player->GetStatus() == UNIT_STATUS::DIE;
    data._zFood = self->_zombieModeFood;
    // A carried chicken is not the player's to take back.
    const WeaponInventory* main = player->GetMainWeapon();
    if (main && main->_data && !IsChicken(main->_data)) data._mainWeapon = *main;
    if (const std::map<INVENTORY, int>* held = player->GetAllInventory())
        for (const auto& [kind, count] : *held) data._inventories[kind] = count;
    // Stored only when complete; HasPlayerData is true from here on.
    self->_saveData = std::move(data);
}

std::optional<RoomData> PlayManager::LoadPlayerData() {
    PlayManager* self = _instance.value().get();
    // Having no snapshot is an ordinary case and is not logged.
    if (!self || !self->_saveData) return std::nullopt;
    MatchCharacter* player = MatchRoster::LocalPlayer();
    if (!player) {
        engine::Log::Error("PlayManager::LoadPlayerData without a local player");
        return std::nullopt;
    }
    const RoomData& data = *self->_saveData;
    // Hp and rebirths are set, but kills, carried count and food are added. The counters must
    // therefore be at 0 before: 3 saved kills give 3 on a fresh player, but 6 if the snapshot is
    // loaded twice.
    player->SetCurrentHP(data._hp);
    player->AddKillPlayerCount(data._player_kill);
    player->AddKillZombieCount(data._zombie_kill);
    player->AddKillSpecialCount(data._special_kill);
    player->AddCarryCount(data._carry_Chicken);
    self->_food += data._food;
    self->_zombieModeFood += data._zFood;
    self->_rebirthCount = data._rebirth;
    if (engine::GameObject* body = player->GetCharacterObject())
        body->transform()->SetPosition(data._position);
    MatchMission::Current().ResetMissionData(data._missionData, data._missionValue);
    if (data._mainWeapon && data._mainWeapon->_data && !IsChicken(data._mainWeapon->_data))
        player->PickupWeapon(data._mainWeapon->_data, data._mainWeapon->_ammo);
    // Items go through the roster, so without one they are not restored, though the rest is.
    if (MatchRoster* roster = MatchRoster::Get())
        for (const auto& [kind, count] : data._inventories) roster->AddInventory(kind, count);
    // The death comes last, when hp, position, weapon and items are already in place.
    if (data._death) player->SetStatus(UNIT_STATUS::DIE);
    // Returned by value: the reference above ends with ResetPlayerData, the caller's copy does
    // not.
    return data;
}

void PlayManager::ResetPlayerData() {
    if (PlayManager* self = Self("ResetPlayerData")) self->_saveData.reset();
    // Runs even when there is no instance to reset.
    NetworkManager::SetIsCreate(false);
}

bool PlayManager::HasPlayerData() {
    // Asked from ObjectManager::Start; without an instance the answer is a quiet false.
    PlayManager* self = _instance.value().get();
    return self && self->_saveData.has_value();
}
