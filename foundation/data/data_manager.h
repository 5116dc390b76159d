#pragma once
// The game's design data: fifteen read-only XML tables ("Data/weapon" ...
// "Data/event") loaded once at start-up, and the static lookups, random draws
// and formulas every subsystem reads them through.
//
// One holder object "DataManager" kept across scenes. Initialize loads every
// table into fresh containers and keeps them only when all fifteen loaded;
// otherwise there is no instance, every lookup answers null, empty or its
// fallback, and GetLoadError names the file, line, record and attribute.
//
// Lookups hand out pointers to records owned by the manager; they stay valid
// for the life of the engine. Lists that a lookup builds are new on each
// call. Table order is the order in which a table first names each key.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data/design_tables.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

class DataManager : public engine::Behaviour {
public:
    // Radius within which a laid mine notices a target.
    static constexpr float MINE_DETECTION_RANGE = 2.2f;

    // Finds or creates the manager and loads all tables, once per process.
    // True when the tables are loaded; false (logged) when a table failed.
    static bool Initialize();
    // Loads all tables into fresh containers and takes them when every one
    // loaded; on failure this instance keeps what it had.
    bool Load();
    static bool IsLoaded();
    // Why the last load failed; empty after a successful one.
    static const std::string& GetLoadError();
    // "14 weapons, 40 weapon upgrades, ..." for the start-up log line.
    static std::string DescribeCounts();

    // Weapons and upgrades.
    static const OrderedMap<std::string, WeaponData>& GetWeaponDic();
    static const WeaponData* GetWeaponData(std::string_view name);
    // The first weapon in table order with that id.
    static const WeaponData* GetWeaponData(int id);
    static std::vector<const WeaponData*> GetWeaponList(WEAPON_DETAIL type);
    // The first base weapon (get type NONE) of the class in table order.
    static const WeaponData* GetBaseWeaponData(WEAPON_DETAIL type);
    static WEAPON_DETAIL StringToWeaponDetailType(std::string_view name);
    // Localised class name; empty for NONE and unknown values.
    static std::string WeaponDetailTypeToString(WEAPON_DETAIL type);
    static const std::vector<WeaponUpgradeData>& GetWeaponUpgradeList();
    static std::vector<const WeaponUpgradeData*> GetWeaponUpgradeList(WEAPON_DETAIL type);
    static const WeaponUpgradeData* GetWeaponUpgradeData(WEAPON_DETAIL wType, WEAPON_VALUE vType);

    // Items (scanned in table order, every record).
    static const ItemData* GetItemData(int id);
    static const ItemData* GetItemData(std::string_view name);
    // The weapon item of the class: AR "ar", SMG "smg", SR "sr", SG "sg",
    // RPG "rpg", MINIGUN "minigun"; null for every other class.
    static const ItemData* GetItemData(WEAPON_DETAIL type);
    static int GetItemCount();
    // The id of the first item of that name, or 0.
    static int FindItemData(std::string_view name);
    static bool IsFoodItemData(const ItemData* item);
    static bool IsSpecialItemData(const ItemData* item);

    // Skins.
    static const SkinData* GetSkinData(int id);
    static const SkinData* GetSkinData(SKIN type);
    static const OrderedMap<int32_t, SkinData>& GetSkinDic();

    // Abilities.
    static const OrderedMap<ABILITY, AbilityData>& GetHumanAbilityDic();
    static const OrderedMap<ABILITY, AbilityData>& GetZombieAbilityDic();
    static const AbilityData* GetHumanAbilityData(ABILITY type);
    static const AbilityData* GetZombieAbilityData(ABILITY type);

    // Equipment and consumables.
    static const InventoryData* GetInventoryData(INVENTORY type);

    // Zombies.
    // NORMAL first, then SPECIAL; treasure zombies are not searched.
    static const ZombieData* GetZombieData(int id);
    // Uniform draw from the map of the kind (TREASURE for unknown kinds).
    static const ZombieData* GetRandomZombieData(ZOMBIE_TYPE type);
    // Every zombie of a kind (TREASURE for unknown kinds), in table order.
    static const OrderedMap<int32_t, ZombieData>& GetZombieDic(ZOMBIE_TYPE type);

    // Bots.
    static const BotData* GetBotData(int id);
    static const OrderedMap<int32_t, BotData>& GetBotDic();
    // A bot of at most `level` for a match, never a stalker, leaving out the
    // given ids; in TEAM_POINT only team players not already in the match,
    // elsewhere no team players. Null when none qualifies.
    static const BotData* GetRandomBot(const std::vector<int>& ingnoreBotIDs, int level);
    static const BotData* GetStokerBot();
    static const BotData* FindBotData(std::string_view name);

    // Missions.
    static const MissionData* GetMissionData(int id);
    // Weighted by rate over the stored missions; null when there are none.
    static const MissionData* GetRandomMissionData();

    // Achievements.
    static const AchievementData* GetAchievementData(int id);
    static const AchievementData* GetFirstAchievementData();
    static const AchievementData* GetNextAchievementData(int id);

    // Shop, emoticons and sale events.
    static const ShopData* GetShopData(int index);
    static const ShopData* GetShopData(std::string_view pID, bool one);
    static const EmoticonData* GetEmoticonData(int id);
    static std::vector<const EmoticonData*> GetEmoticonList();
    static std::vector<const EmoticonData*> GetEmoticonList(EMOTICON_TYPE type);
    static const PurchaseEventData* GetPurchaseEventData(int id);
    static const OrderedMap<int32_t, PurchaseEventData>& GetPurchaseEventDic();

    // Tuning values and formulas (the mode is asked on every call).
    static const EtcData* GetEtcData(std::string_view name);
    static int CalcPoint(int killPlayer, int killZombie, int killSpecial, int carryCount);
    static int GetPlayerKillPoint();
    static int GetZombieKillPoint();
    static int GetSpeicalZombieKillPoint();
    static int GetCarryPoint();
    static int CalcZombieModePoint(int killPlayer, int tamingZombie);
    static int GetZombieModePlayerKillPoint();
    static int GetZombieModeTamingPoint();
    // "reposition_coin" val_1 times val_2 per earlier paid move, both
    // truncated; in 64 bits, saturating instead of overflowing.
    static int64_t CalcReposCoin(int count);
    static float GetTimeLimitMaxPlayTime();
    static float GetTimeLimitRebirthTime();
    static float GetTeamPointRebirthTime();
    static float GetReibirthCost();
    static int GetMaxRebirthCount();

private:
    static constexpr float TIMELIMIT_PLAYTIME = 600.0f;
    static constexpr float TIMELIMIT_REBIRTH_TIME = 5.0f;
    static constexpr float REBIRTH_COST = 200.0f;
    static constexpr int MAX_REBIRTH_COUNT = 7;

    // The loaded tables, or null.
    static const DesignTables* Tables();

    static inline engine::EngineLocal<engine::Ref<DataManager>> _instance;
    std::unique_ptr<DesignTables> _tables;
};
