/*
 * Stores levels in one map per play type, where a missing entry reads as 0. Calls without a play
 * type use the current one from PlayManager. Level changes go into the map first and are then
 * passed to WeaponManager where they concern weapons, while other abilities are turned into values
 * through the data tables on request. Loading and clearing change only the maps.
 */
#include "profile/ability_manager.h"

#include <algorithm>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/util/enum_values.h"
#include "match/play_manager.h"
#include "profile/manager_holder.h"
#include "profile/saturating.h"
#include "profile/user_manager.h"
#include "profile/value_text.h"
#include "profile/weapon_manager.h"

void AbilityManager::Initialize() {
    if (_instance) return;
    _instance = FindOrCreateHolder<AbilityManager>("AbilityManager");
}

void AbilityManager::Clear() {
    InitLevel();
}

void AbilityManager::InitLevel() {
    // No weapon sync happens here, so upgrade levels already folded into the weapons stay as they
    // are.
    _zombieDic->Clear();
    _humanDic->Clear();
}

AbilityManager::LevelDic* AbilityManager::Dic(PLAY_TYPE pType) {
    switch (pType) {
        case PLAY_TYPE::HUMAN:
            return &*_humanDic;
        case PLAY_TYPE::ZOMBIE:
            return &*_zombieDic;
    }
    // Callers must check for null: reads then give 0 and writes do nothing.
    return nullptr;
}

bool AbilityManager::IsWeaponAbility(ABILITY type) {
    switch (type) {
        case ABILITY::AR:
        case ABILITY::SMG:
        case ABILITY::SR:
        case ABILITY::SG:
        case ABILITY::HG:
        case ABILITY::GRENADE_MASTERY:
        case ABILITY::RPG_MASTERY:
        case ABILITY::HG_TIME:
        case ABILITY::HG_POWER:
            return true;
        default:
            return false;
    }
}

int AbilityManager::GetLevel(ABILITY type) {
    return GetLevel(PlayManager::GetPlayType(), type);
}

int AbilityManager::GetLevel(PLAY_TYPE pType, ABILITY aType) {
    const LevelDic* dic = Dic(pType);
    if (!dic) return 0;
    const int* level = dic->Find(aType);
    return level ? *level : 0;
}

void AbilityManager::SetLevel(ABILITY type, int level) {
    SetLevel(PlayManager::GetPlayType(), type, level);
}

void AbilityManager::SetLevel(PLAY_TYPE pType, ABILITY aType, int level) {
    LevelDic* dic = Dic(pType);
    if (!dic) return;
    // Stored before the sync, which needs the new level in place. A level of 0 stays as an entry
    // but reads like a missing one.
    dic->InsertOrAssign(aType, level);
    ApplyToWeapons(pType, aType);
}

void AbilityManager::LevelUp(PLAY_TYPE pType, ABILITY aType) {
    LevelDic* dic = Dic(pType);
    if (!dic) return;
    // Adds 0 only when the ability is absent, so the Find below cannot return null and a first
    // raise gives 1.
    dic->TryInsert(aType, 0);
    int& level = *dic->Find(aType);
    level = saturating::Add(level, 1);  // a level kept from the file may sit at the limit
    ApplyToWeapons(pType, aType);
}

void AbilityManager::ApplyToWeapons(PLAY_TYPE pType, ABILITY aType) {
    // Without this a bought weapon ability would only count after the next
    // profile load; the fold gives the same levels the load would.
    if (pType == PlayManager::GetPlayType() && IsWeaponAbility(aType))
        WeaponManager::UpgradeSyncWithAbility();
}

float AbilityManager::GetValue(ABILITY type) {
    return GetValue(PlayManager::GetPlayType(), type);
}

float AbilityManager::GetValue(PLAY_TYPE pType, ABILITY aType) {
    // Tested before the tables, so a weapon ability gives 0 for either play type, even if a record
    // exists.
    if (IsWeaponAbility(aType)) return 0.0f;
    const AbilityData* data = nullptr;
    if (pType == PLAY_TYPE::ZOMBIE)
        data = DataManager::GetZombieAbilityData(aType);
    else if (pType == PLAY_TYPE::HUMAN)
        data = DataManager::GetHumanAbilityData(aType);
    if (!data) return 0.0f;
    return data->GetValue(GetLevel(pType, aType));
}

const AbilityManager::LevelDic* AbilityManager::GetLevelDic() {
    return GetLevelDic(PlayManager::GetPlayType());
}

const AbilityManager::LevelDic* AbilityManager::GetLevelDic(PLAY_TYPE pType) {
    return Dic(pType);
}

void AbilityManager::Save() {
    UserManager::Save();
}

namespace {

void SaveList(pugi::xml_node root, const char* name, const AbilityManager::LevelDic& dic) {
    pugi::xml_node list = root.append_child(name);
    for (const auto& entry : dic) {
        // A written 0 would come back as 1, since LoadList raises low levels; leaving it out keeps
        // it 0.
        if (entry.value <= 0) continue;
        pugi::xml_node a = list.append_child("ability");
        a.append_attribute("id").set_value(valuetext::Int(static_cast<int>(entry.key)).c_str());
        a.append_attribute("lv").set_value(valuetext::Int(entry.value).c_str());
    }
}

void LoadList(pugi::xml_node list, PLAY_TYPE pType, AbilityManager::LevelDic& dic) {
    // Cleared before the check, so a profile without this section does not keep the previous
    // profile's levels.
    dic.Clear();
    if (!list) return;
    constexpr int kAbilityCount = static_cast<int>(EnumCount<ABILITY>::value);
    for (pugi::xml_node a : list.children("ability")) {
        auto id = valuetext::ParseInt32(a.attribute("id").value());
        auto lv = valuetext::ParseInt32(a.attribute("lv").value());
        // Unparsable numbers, id 0 and ids outside the enum are skipped before the cast, without
        // ending the load.
        if (!id || !lv || *id <= 0 || *id >= kAbilityCount) continue;
        auto type = static_cast<ABILITY>(*id);
        if (dic.Contains(type)) continue;  // the first entry wins
        // With a maximum of 5, a stored -3 becomes 1 and 9 becomes 5. Without a record, or with a
        // maximum below 1, 9 stays 9.
        int level = std::max(*lv, 1);
        const AbilityData* data = pType == PLAY_TYPE::ZOMBIE
                                      ? DataManager::GetZombieAbilityData(type)
                                      : DataManager::GetHumanAbilityData(type);
        if (data && data->_max >= 1) level = std::min(level, data->_max);
        dic.InsertOrAssign(type, level);
    }
}

}  // namespace

void AbilityManager::Save(pugi::xml_document* doc, pugi::xml_node root) {
    if (!doc || !root) return;
    SaveList(root, "ability_list", _humanDic);
    SaveList(root, "zombie_ability_list", _zombieDic);
}

// False means only that the root was missing, and the levels are then reset. A missing list
// empties its map but still counts as success.
bool AbilityManager::Load(pugi::xml_node root) {
    if (!root) {
        InitLevel();
        return false;
    }
    LoadList(root.child("ability_list"), PLAY_TYPE::HUMAN, _humanDic);
    LoadList(root.child("zombie_ability_list"), PLAY_TYPE::ZOMBIE, _zombieDic);
    return true;
}
