/*
 * Builds the whole set of design tables in one pass: every step pairs a resource path with the
 * loader that reads it, and all of them fill the same DesignTables. The tuning check runs last
 * because it needs the rows EtcLoad stored. A TableError from any step ends the run, so the caller
 * gets either a full set or an error text.
 */
#include "foundation/data/loaders/table_loaders.h"

namespace {

using Loader = void (*)(const TableSource&, DesignTables&);

struct Step {
    const char* path;
    Loader load;
};

// Weapons come first: the zombie loader looks weapons up by name and the bot
// loader asks for each class's base weapon.
constexpr Step kSteps[] = {
    {"Data/weapon", &WeaponLoad},
    {"Data/weapon_upgrade", &WeaponUpgradeLoad},
    {"Data/item", &ItemLoad},
    {"Data/skin", &SkinLoad},
    {"Data/ability", &HumanAbilityLoad},
    {"Data/zombie_ability", &ZombieAbilityLoad},
    {"Data/inventory", &InventoryLoad},
    {"Data/zombie", &ZombieLoad},
    {"Data/mission", &MissionLoad},
    {"Data/achievement", &AchievementLoad},
    {"Data/etc", &EtcLoad},
    {"Data/bot", &BotLoad},
    {"Data/shop", &ShopLoad},
    {"Data/emoticon", &EmoticonLoad},
    {"Data/event", &PurchaseEventLoad},
};

}  // namespace

DesignLoadResult LoadDesignTables() {
    DesignLoadResult result;
    auto tables = std::make_unique<DesignTables>();
    try {
        for (const Step& step : kSteps) {
            std::unique_ptr<TableSource> source = TableSource::Load(step.path);
            step.load(*source, *tables);
        }
        CheckRequiredTuning(*tables);
    } catch (const TableError& e) {
        // The half-filled set is still owned by the local pointer, so returning here destroys it
        // and leaves result.tables null.
        result.error = e.what();
        return result;
    }
    result.tables = std::move(tables);
    return result;
}
