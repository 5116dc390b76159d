#include "profile/weapon_manager.h"

#include "foundation/data/data_hooks.h"
#include "foundation/data/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/static_reset.h"

engine::Ref<WeaponManager> WeaponManager::_instance;
OrderedMap<WEAPON_DETAIL, int32_t> WeaponManager::_mountedDic;

void WeaponManager::ResetStatics() {
    _instance.reset();
    _mountedDic.Clear();
}

void WeaponManager::Initialize() {
    engine::StaticReset::Register(&WeaponManager::ResetStatics);
    DataHooks::SetMountedWeapon(&WeaponManager::GetMountedData);
    if (_instance) return;
    WeaponManager* manager = engine::FindObjectOfType<WeaponManager>();
    if (!manager) {
        engine::GameObject* holder = engine::GameObject::Create("WeaponManager");
        engine::DontDestroyOnLoad(holder);
        manager = holder->AddComponent<WeaponManager>();
    }
    _instance = manager;
}

const WeaponData* WeaponManager::Mount(int id) {
    engine::StaticReset::Register(&WeaponManager::ResetStatics);
    const WeaponData* weapon = DataManager::GetWeaponData(id);
    if (!weapon) return nullptr;
    _mountedDic.InsertOrAssign(weapon->_detail, id);
    return weapon;
}

const WeaponData* WeaponManager::GetMountedData(WEAPON_DETAIL type) {
    const int32_t* id = _mountedDic.Find(type);
    if (!id) return nullptr;
    const WeaponData* weapon = DataManager::GetWeaponData(*id);
    return weapon && weapon->_detail == type ? weapon : nullptr;
}
