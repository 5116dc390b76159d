#pragma once
// The containers of the fifteen design tables. A load fills a fresh set and
// the manager takes it only when every table loaded, so a failed load never
// leaves a half-filled set behind.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/data/ordered_map.h"
#include "foundation/data/records/ability_data.h"
#include "foundation/data/records/achievement_data.h"
#include "foundation/data/records/bot_data.h"
#include "foundation/data/records/emoticon_data.h"
#include "foundation/data/records/etc_data.h"
#include "foundation/data/records/inventory_data.h"
#include "foundation/data/records/item_data.h"
#include "foundation/data/records/mission_data.h"
#include "foundation/data/records/purchase_event_data.h"
#include "foundation/data/records/shop_data.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/data/records/zombie_data.h"

struct DesignTables {
    OrderedMap<std::string, WeaponData> _weaponDic;
    std::vector<WeaponUpgradeData> _weaponUpgradeList;
    OrderedMap<ABILITY, AbilityData> _humanAbilityDic;
    OrderedMap<ABILITY, AbilityData> _zombieAbilityDic;
    OrderedMap<int32_t, ItemData> _itemDic;
    OrderedMap<int32_t, SkinData> _skinDic;
    OrderedMap<INVENTORY, InventoryData> _inventoryDic;
    OrderedMap<int32_t, ZombieData> _zombieNormalDic;
    OrderedMap<int32_t, ZombieData> _zombieSpecialDic;
    OrderedMap<int32_t, ZombieData> _zombieTreasureDic;
    OrderedMap<int32_t, MissionData> _missionDic;
    // Sum of the rates of the stored missions (a replaced row's rate is not
    // counted, so the weighted draw covers exactly the stored rows).
    int64_t _missionTotal = 0;
    std::vector<AchievementData> _achievementList;
    OrderedMap<int32_t, BotData> _botDic;
    OrderedMap<std::string, EtcData> _etcDic;
    OrderedMap<int32_t, ShopData> _shopDic;
    OrderedMap<int32_t, PurchaseEventData> _purchaseEventDic;
    OrderedMap<int32_t, EmoticonData> _emoticonDic;
};
