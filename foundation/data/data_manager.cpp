/*
 * Loads the design tables into a manager object and publishes it as the instance only once the
 * load has succeeded. Readers go through Tables, which yields null until then, and the reason for
 * a failed load is kept apart from the manager so it can be read without one.
 */
#include "foundation/data/data_manager.h"

#include <fmt/format.h>

#include "foundation/data/loaders/table_loaders.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

// Why the last load failed, per client.
engine::EngineLocal<std::string> g_loadError;

std::string& LoadError() {
    return g_loadError;
}

}  // namespace

bool DataManager::Initialize() {
    if (_instance) return true;
    // A manager already in the scene is used before a new one is created. Only a created one is
    // destroyed on failure, so a found one stays and a later call can try it again.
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
    DesignLoadResult result = LoadDesignTables();
    // A null table set is what marks failure; the tables held so far are left untouched.
    if (!result.tables) {
        LoadError() = result.error;
        engine::Log::Errorf("design data not loaded: {}", result.error);
        return false;
    }
    _tables = std::move(result.tables);
    // Clears the reason left by an earlier failed attempt, so a successful retry reports no error.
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
    DataManager* self = _instance.value().get();
    return self ? self->_tables.get() : nullptr;
}

std::string DataManager::DescribeCounts() {
    const DesignTables* t = Tables();
    if (!t) return "no design data";
    // Arguments must follow the order of the placeholders. The zombie total is the sum of the
    // three dictionaries listed after it: 40 normal, 8 special and 2 treasure print as 50.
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
