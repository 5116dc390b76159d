#pragma once
// The weapon side of the player's profile: the owned weapons, the weapon
// mounted in each of the eight classes (HG ... MINIGUN), the upgrade level
// of every class and stat, and the effective stat values built from a
// weapon record, its class's upgrades, the abilities and the worn skin.
//
// Base weapons (get type NONE) are owned by every profile and are the
// default mount of their class; a bonus weapon (SKIN_BONUS) is owned only
// while the skin whose id is its _value is worn.
//
// One holder object "WeaponManager" kept across scenes; the state is
// class-wide and part of the profile (sections "weapon_list",
// "weapon_upgrade_list" and "collected_weapon_list"). Nothing here saves
// except Save(): the lobby pays, then calls Collect / Mount /
// SetUpgradeLevel, then Save(). Initialize also answers the design data's
// question for the mounted weapon of a class (a skin's weapons).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/data/ordered_map.h"
#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"
#include "profile/bomb_type.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

struct SkinData;
struct WeaponData;
struct WeaponUpgradeData;

class WeaponManager : public engine::Behaviour {
public:
    // The weapon match code falls back to when a mounted one is unavailable.
    static constexpr int DEFAULT_WEAPON_ID = 2101;

    // Colours of a compared stat: better, worse, equal.
    static inline const glm::vec4 VALUE_HIGH_COLOR{1.0f, 0.2078f, 0.0f, 1.0f};
    static inline const glm::vec4 VALUE_LOW_COLOR{0.0f, 0.6274f, 0.9137f, 1.0f};
    static inline const glm::vec4 VALUE_NORMAL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

    // Full-bar values of the stats when the tuning table has none.
    static constexpr float MAX_POWER = 85.0f;
    static constexpr float MAX_TIME = 600.0f;
    static constexpr float MAX_DISTANCE = 70.0f;
    static constexpr float MAX_ROTATION = 5.0f;
    static constexpr float MAX_HEADSHOT_RATE = 1.0f;
    static constexpr float MAX_HEADSHOT_POWER = 3.0f;
    static constexpr float MAX_AMMO = 100.0f;
    static constexpr float MAX_RANGE = 50.0f;

    // One stat of one class: the bought level and the upgrade table's row.
    class UpgradeLevel {
    public:
        // Level 0; data may be null (the table has no row).
        explicit UpgradeLevel(const WeaponUpgradeData* data) : _data(data) {}
        void SetLevel(int level) { _level = level; }
        int GetLevel() const { return _level; }
        // The row's value and cost at a level; 0 without a row.
        float GetValue(int level) const;
        int64_t GetCost(int level) const;
        const WeaponUpgradeData* data() const { return _data; }

    private:
        int _level = 0;
        const WeaponUpgradeData* _data = nullptr;
    };

    // The upgrade levels of one class, stats in order of first insertion.
    class Upgrade {
    public:
        explicit Upgrade(WEAPON_DETAIL wType) : _wType(wType) {}
        // Whether the stat has a record; withInit creates it (level 0, with
        // the table's row for this class and stat).
        bool IsReady(WEAPON_VALUE vType, bool withInit);
        void SetLevel(WEAPON_VALUE vType, int level);
        // 0 without a record.
        int GetLevel(WEAPON_VALUE vType) const;
        // The row's value and cost at the current or given level; 0 without
        // a record or row.
        float GetValue(WEAPON_VALUE vType) const;
        float GetValue(WEAPON_VALUE vType, int level) const;
        int64_t GetCost(WEAPON_VALUE vType) const;
        int64_t GetCost(WEAPON_VALUE vType, int level) const;
        // The "upgrade_level" entries of the class, levels of 0 included.
        void Save(pugi::xml_document* doc, pugi::xml_node elem) const;
        // Reads the entries; a level is kept within 0 and the row's maximum.
        void Load(pugi::xml_node elem);
        WEAPON_DETAIL type() const { return _wType; }
        const OrderedMap<WEAPON_VALUE, UpgradeLevel>& levels() const { return _levelDic; }

    private:
        WEAPON_DETAIL _wType;
        OrderedMap<WEAPON_VALUE, UpgradeLevel> _levelDic;
    };

    // Finds the existing instance or creates the holder; loads nothing.
    static void Initialize();

    // --- profile: reset, save, load ---
    // New profile: InitMount, InitUpgrade, InitCollection.
    static void Clear();
    // Each class's first base weapon in table order.
    static void InitMount();
    // Every base weapon, in table order.
    static void InitCollection();
    // The whole-profile save.
    static void Save();
    // Mounts, upgrades and owned weapons under root; nothing without doc or root.
    static void Save(pugi::xml_document* doc, pugi::xml_node root);
    // LoadCollection, LoadUpgrade, LoadMount, always all three; true when all
    // three found their section. Runs after the skin and ability sections.
    static bool Load(pugi::xml_node root);

    // --- ownership and mounting ---
    // Mounts the weapon of that id in its own class (replacing the class's
    // previous weapon, or adding the class last) and returns its record;
    // null, changing nothing, for an id without a record. Ownership is the
    // caller's test.
    static const WeaponData* Mount(int id);
    // Puts the class back to its base weapon, unless the worn skin covers
    // the class; null, changing nothing, when the class has no base weapon.
    static const WeaponData* MountBase(WEAPON_DETAIL type);
    // The mounted weapon of the class; null when the class has no entry, or
    // its id has no record or a record of another class.
    static const WeaponData* GetMountedData(WEAPON_DETAIL type);
    // Its id, or 0.
    static int GetMountedID(WEAPON_DETAIL type);
    static bool IsMounted(int weaponId);
    // A class without an entry counts its base weapons as mounted.
    static bool IsMounted(const WeaponData* weapon);
    // Adds an owned weapon unless IsCollected (the id is not looked up).
    static void Collect(int id);
    // Base weapons; a bonus weapon while its skin is worn; the owned list.
    // False for an id without a record.
    static bool IsCollected(int id);
    // After the worn skin changed: mounts the new skin's bonus weapons and
    // puts classes holding another skin's bonus weapon back to base.
    static void SkinMounted();
    // The kind of the GRENADE class's mounted weapon, by its name.
    static BOMB_TYPE GetBombType();
    // _count of the GRENADE class's mounted weapon, 0 when none.
    static int GetMaxBombCount();

    // --- upgrade levels ---
    // New profile: no upgrade records (every level 0).
    static void InitUpgrade();
    // Whether the class has an upgrade record; withInit creates it.
    static bool IsUpgradeReady(WEAPON_DETAIL wType, bool withInit);
    // Creates records as needed; no bound test.
    static void SetUpgradeLevel(WEAPON_DETAIL wType, WEAPON_VALUE vType, int level);
    // 0 without a record.
    static int GetUpgradeLevel(WEAPON_DETAIL wType, WEAPON_VALUE vType);
    // The row's value at the current (or given) level; 0 without a record.
    static float GetUpgradeValue(WEAPON_DETAIL wType, WEAPON_VALUE vType);
    static float GetUpgradeValue(WEAPON_DETAIL wType, WEAPON_VALUE vType, int level);
    // The row's cost at the current level (the next level's price), or at
    // a given level; 0 without a row.
    static int64_t GetUpgradeCost(WEAPON_DETAIL wType, WEAPON_VALUE vType);
    static int64_t GetUpgradeCost(WEAPON_DETAIL wType, WEAPON_VALUE vType, int level);
    // True without a row, or at or above the row's maximum.
    static bool IsFullUpgrade(WEAPON_DETAIL wType, WEAPON_VALUE vType);
    // Raises upgrade levels to the levels of the nine weapon abilities of
    // the current play type; never lowers one.
    static void UpgradeSyncWithAbility();
    static void SaveUpgrade(pugi::xml_document* doc, pugi::xml_node root);
    static bool LoadUpgrade(pugi::xml_node root);

    // --- stat values ---
    // The record's stat plus, as asked, its class's upgrade, the ability
    // bonus and the worn skin's bonus; 0 for no weapon. RANGE is the radius.
    static float GetValue(const WeaponData* weapon, WEAPON_VALUE vType, bool inUpgrade,
                          bool inAbility, bool inSkin);
    // The same for the class's mounted weapon.
    static float GetValue(WEAPON_DETAIL wType, WEAPON_VALUE vType, bool inUpgrade, bool inAbility,
                          bool inSkin);
    static float GetAbilityValue(WEAPON_VALUE vType);
    static float GetSkinValue(const SkinData* skin, const WeaponData* weapon, WEAPON_VALUE vType);
    // The value the lobby shows: POWER is the power of one whole shot.
    static float GetViewValue(const WeaponData* weapon, WEAPON_VALUE vType, bool inUpgrade,
                              bool inAbility, bool inSkin);
    static float GetViewValue(WEAPON_DETAIL wType, WEAPON_VALUE vType, bool inUpgrade,
                              bool inAbility, bool inSkin);
    // The full-bar value of a stat: the tuning row's val_1, else the default.
    static float GetMax(WEAPON_VALUE vType);
    // Bar fill in [0, 1]: sqrt(value) / sqrt(max), TIME as 60 / value.
    static float GetRate(WEAPON_VALUE vType, float value, float max);
    static float GetRate(const WeaponData* weapon, WEAPON_VALUE vType, bool inUpgrade,
                         bool inAbility, bool inSkin);
    static float GetRate(WEAPON_DETAIL wType, WEAPON_VALUE vType, bool inUpgrade, bool inAbility,
                         bool inSkin);
    // The colour of the first value against the second; lower TIME is better.
    static glm::vec4 GetValueColor(float orignal, float target, WEAPON_VALUE vType);
    static glm::vec4 GetValueColor(const WeaponData* orignal, const WeaponData* target,
                                   WEAPON_VALUE vType, bool inUpgrade, bool inAbility, bool inSkin);
    static glm::vec4 GetValueColor(float orignal, const WeaponData* target, WEAPON_VALUE vType,
                                   bool inUpgrade, bool inAbility, bool inSkin);
    static glm::vec4 GetValueColor(const WeaponData* orignal, float target, WEAPON_VALUE vType,
                                   bool inUpgrade, bool inAbility, bool inSkin);

private:
    static void SaveMount(pugi::xml_node root);
    static void SaveCollectoin(pugi::xml_node root);
    static bool LoadCollection(pugi::xml_node root);
    static bool LoadMount(pugi::xml_node root);
    static const Upgrade* FindUpgrade(WEAPON_DETAIL wType);

    static inline engine::EngineLocal<engine::Ref<WeaponManager>> _instance;
    static inline engine::EngineLocal<OrderedMap<WEAPON_DETAIL, int32_t>> _mountedDic;
    static inline engine::EngineLocal<std::vector<int32_t>> _collectionList;
    static inline engine::EngineLocal<OrderedMap<WEAPON_DETAIL, Upgrade>> _upgradeDic;
};
