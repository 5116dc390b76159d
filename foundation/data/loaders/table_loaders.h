#pragma once
// The loaders of the fifteen design tables, one per table, and the whole
// load. Each loader reads one table into a fresh set of containers and
// throws TableError (file, line, record, attribute) on the first fault.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/data/design_tables.h"
#include "foundation/data/table_reader.h"

void WeaponLoad(const TableSource& table, DesignTables& out);
void WeaponUpgradeLoad(const TableSource& table, DesignTables& out);
void ItemLoad(const TableSource& table, DesignTables& out);
void SkinLoad(const TableSource& table, DesignTables& out);
void HumanAbilityLoad(const TableSource& table, DesignTables& out);
void ZombieAbilityLoad(const TableSource& table, DesignTables& out);
void InventoryLoad(const TableSource& table, DesignTables& out);
void ZombieLoad(const TableSource& table, DesignTables& out);
void MissionLoad(const TableSource& table, DesignTables& out);
void AchievementLoad(const TableSource& table, DesignTables& out);
void EtcLoad(const TableSource& table, DesignTables& out);
void BotLoad(const TableSource& table, DesignTables& out);
void ShopLoad(const TableSource& table, DesignTables& out);
void EmoticonLoad(const TableSource& table, DesignTables& out);
void PurchaseEventLoad(const TableSource& table, DesignTables& out);

// Tuning names that game code reads without a fallback; the tuning table
// must hold every one of them.
extern const std::string_view kRequiredTuningNames[12];
// Throws TableError naming the first required tuning value that is missing.
void CheckRequiredTuning(const DesignTables& tables);

// The first base weapon of the class in table order, or null.
const WeaponData* FindBaseWeapon(const DesignTables& tables, WEAPON_DETAIL type);

struct DesignLoadResult {
    std::unique_ptr<DesignTables> tables;  // null when the load failed
    std::string error;                     // what failed, with file, line, record and attribute
};
// Loads all fifteen tables from the resource store, in the fixed order
// (weapons first: zombies and bots look weapons up).
DesignLoadResult LoadDesignTables();
