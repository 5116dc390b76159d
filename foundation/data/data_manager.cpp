#include "foundation/data/data_manager.h"

#include <fmt/format.h>

#include "foundation/data/loaders/table_loaders.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/static_reset.h"

engine::Ref<DataManager> DataManager::_instance;

namespace {

std::string& LoadError() {
    static std::string error;
    return error;
}

}  // namespace

void DataManager::ResetStatics() {
    _instance.reset();
    LoadError().clear();
}

bool DataManager::Initialize() {
    engine::StaticReset::Register(&DataManager::ResetStatics);
    if (_instance) return true;
    DataManager* manager = engine::FindObjectOfType<DataManager>();
    engine::GameObject* created = nullptr;
    if (!manager) {
        created = engine::GameObject::Create("DataManager");
        engine::DontDestroyOnLoad(created);
        manager = created->AddComponent<DataManager>();
    }
    if (!manager->Load()) {
        // No instance: later calls find nothing loaded rather than part of it.
        if (created) engine::Destroy(created);
        return false;
    }
    _instance = manager;
    return true;
}

bool DataManager::Load() {
    engine::StaticReset::Register(&DataManager::ResetStatics);
    DesignLoadResult result = LoadDesignTables();
    if (!result.tables) {
        LoadError() = result.error;
        engine::Log::Errorf("design data not loaded: {}", result.error);
        return false;
    }
    _tables = std::move(result.tables);
    LoadError().clear();
    return true;
}

bool DataManager::IsLoaded() {
    return Tables() != nullptr;
}

const std::string& DataManager::GetLoadError() {
    return LoadError();
}

const DesignTables* DataManager::Tables() {
    DataManager* self = _instance.get();
    return self ? self->_tables.get() : nullptr;
}

std::string DataManager::DescribeCounts() {
    const DesignTables* t = Tables();
    if (!t) return "no design data";
    return fmt::format(
        "{} weapons, {} weapon upgrades, {} items, {} skins, {} human abilities, {} zombie "
        "abilities, "
        "{} inventory kinds, {} zombies ({} normal, {} special, {} treasure), {} missions, {} "
        "achievements, "
        "{} tuning values, {} bots, {} shop packs, {} emoticons, {} sale events",
        t->_weaponDic.size(), t->_weaponUpgradeList.size(), t->_itemDic.size(), t->_skinDic.size(),
        t->_humanAbilityDic.size(), t->_zombieAbilityDic.size(), t->_inventoryDic.size(),
        t->_zombieNormalDic.size() + t->_zombieSpecialDic.size() + t->_zombieTreasureDic.size(),
        t->_zombieNormalDic.size(), t->_zombieSpecialDic.size(), t->_zombieTreasureDic.size(),
        t->_missionDic.size(), t->_achievementList.size(), t->_etcDic.size(), t->_botDic.size(),
        t->_shopDic.size(), t->_emoticonDic.size(), t->_purchaseEventDic.size());
}
