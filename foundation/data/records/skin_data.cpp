/*
 * Turns a skin's weapon entry into a mounted weapon by way of its class.
 */
#include "foundation/data/records/skin_data.h"

#include "foundation/data/data_manager.h"
#include "profile/weapon_manager.h"

const WeaponData* SkinData::GetWeapon(int weaponSlot) const {
    const std::string& entry = weaponSlot == 1 ? _weapon2 : _weapon1;
    const WeaponData* named = DataManager::GetWeaponData(std::string_view(entry));
    // A weapon's name wins over a class word spelled alike.
    WEAPON_DETAIL type = named ? named->_detail : DataManager::StringToWeaponDetailType(entry);
    return WeaponManager::GetMountedData(type);
}
