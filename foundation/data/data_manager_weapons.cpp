/*
 * Gives access to weapons and their upgrade rows, and converts weapon classes to and from text.
 * Weapons are keyed by name, so only the name lookup is direct; searches by id or class walk the
 * table in order. Upgrades are a plain list that is scanned on each request. The scans go through
 * GetWeaponDic and GetWeaponUpgradeList, which return empty containers when nothing is loaded and
 * so spare their callers a null check.
 */
#include "foundation/data/data_manager.h"
#include "foundation/data/loaders/table_loaders.h"
#include "foundation/data/word_converters.h"
#include "foundation/strings/string_manager.h"

namespace {
const DesignTables kNoTables;
}

const OrderedMap<std::string, WeaponData>& DataManager::GetWeaponDic() {
    const DesignTables* t = Tables();
    return t ? t->_weaponDic : kNoTables._weaponDic;
}

const WeaponData* DataManager::GetWeaponData(std::string_view name) {
    const DesignTables* t = Tables();
    return t ? t->_weaponDic.Find(name) : nullptr;
}

const WeaponData* DataManager::GetWeaponData(int id) {
    for (const auto& entry : GetWeaponDic())
        if (entry.value._id == id) return &entry.value;
    return nullptr;
}

std::vector<const WeaponData*> DataManager::GetWeaponList(WEAPON_DETAIL type) {
    std::vector<const WeaponData*> out;
    for (const auto& entry : GetWeaponDic())
        if (entry.value._detail == type) out.push_back(&entry.value);
    return out;
}

const WeaponData* DataManager::GetBaseWeaponData(WEAPON_DETAIL type) {
    const DesignTables* t = Tables();
    // BotLoad uses the same helper for classes a bot does not list, so both agree on what the base
    // weapon of a class is.
    return t ? FindBaseWeapon(*t, type) : nullptr;
}

WEAPON_DETAIL DataManager::StringToWeaponDetailType(std::string_view name) {
    return words::ToWeaponDetail(name);
}

// The text is requested from StringManager on each call and not kept here. These words are for
// display; StringToWeaponDetailType parses table words and is not the reverse of this method.
std::string DataManager::WeaponDetailTypeToString(WEAPON_DETAIL type) {
    switch (type) {
        case WEAPON_DETAIL::HG:
            return StringManager::GetString("weapon_type_hg");
        case WEAPON_DETAIL::SMG:
            return StringManager::GetString("weapon_type_smg");
        case WEAPON_DETAIL::SG:
            return StringManager::GetString("weapon_type_sg");
        case WEAPON_DETAIL::AR:
            return StringManager::GetString("weapon_type_ar");
        case WEAPON_DETAIL::SR:
            return StringManager::GetString("weapon_type_sr");
        case WEAPON_DETAIL::GRENADE:
            return StringManager::GetString("weapon_type_grenade");
        case WEAPON_DETAIL::RPG:
            return StringManager::GetString("weapon_type_rpg");
        case WEAPON_DETAIL::MINIGUN:
            return StringManager::GetString("weapon_type_minigun");
        case WEAPON_DETAIL::NONE:
            break;
    }
    return std::string();
}

const std::vector<WeaponUpgradeData>& DataManager::GetWeaponUpgradeList() {
    const DesignTables* t = Tables();
    return t ? t->_weaponUpgradeList : kNoTables._weaponUpgradeList;
}

std::vector<const WeaponUpgradeData*> DataManager::GetWeaponUpgradeList(WEAPON_DETAIL type) {
    std::vector<const WeaponUpgradeData*> out;
    // The row must be bound by reference: its address is handed out, and a copy would be gone
    // after each step.
    for (const WeaponUpgradeData& row : GetWeaponUpgradeList())
        if (row._weaponType == type) out.push_back(&row);
    return out;
}

const WeaponUpgradeData* DataManager::GetWeaponUpgradeData(WEAPON_DETAIL wType,
                                                           WEAPON_VALUE vType) {
    // The pair of class and value type identifies a row; if the list repeats a pair, the earlier
    // row is returned.
    for (const WeaponUpgradeData& row : GetWeaponUpgradeList())
        if (row._weaponType == wType && row._valueType == vType) return &row;
    return nullptr;
}
