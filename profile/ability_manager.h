#pragma once
// The ability levels of the player's profile, one set for human play and
// one for zombie play, and their values through the two ability tables.
// Nine human abilities (AR, SMG, SR, SG, HG, GRENADE_MASTERY, RPG_MASTERY,
// HG_TIME, HG_POWER) act as weapon upgrade levels instead and read 0 here.
//
// The current play type is the match settings' (PlayManager). One holder
// object "AbilityManager" kept across scenes; the state is class-wide and
// part of the profile (sections "ability_list", "zombie_ability_list").
// Nothing here saves except Save().

#include "foundation/data/ordered_map.h"
#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

class AbilityManager : public engine::Behaviour {
public:
    using LevelDic = OrderedMap<ABILITY, int>;

    // Below this distance from an explosion EXPLOSION_DETECT gives nothing.
    static constexpr float MIN_EXPLOSION_DETECT_DISTANCE = 2.0f;

    // Finds the existing instance or creates the holder; loads nothing.
    static void Initialize();

    // New profile: every level 0 (InitLevel).
    static void Clear();
    static void InitLevel();

    // 0 for an ability never raised and for play types other than HUMAN
    // and ZOMBIE.
    static int GetLevel(ABILITY type);
    static int GetLevel(PLAY_TYPE pType, ABILITY aType);
    // No bound is applied. A weapon ability's level reaches the weapon
    // upgrades at once, as a reload would fold it.
    static void SetLevel(ABILITY type, int level);
    static void SetLevel(PLAY_TYPE pType, ABILITY aType, int level);
    // Raises the level by one (the lobby checks the record's maximum and
    // pays first); a weapon ability takes effect on the upgrades at once.
    static void LevelUp(PLAY_TYPE pType, ABILITY aType);

    // The table record's value at the profile's level; 0 for the nine
    // weapon abilities, without a record and at level 0.
    static float GetValue(ABILITY type);
    static float GetValue(PLAY_TYPE pType, ABILITY aType);

    // The level map of the current (or given) play type; null for other types.
    static const LevelDic* GetLevelDic();
    static const LevelDic* GetLevelDic(PLAY_TYPE pType);

    // Whether the ability acts through the weapon upgrades.
    static bool IsWeaponAbility(ABILITY type);

    // The whole-profile save.
    static void Save();
    // Writes the levels above 0, human list first; nothing without doc or root.
    static void Save(pugi::xml_document* doc, pugi::xml_node root);
    // Reads both lists; a level at or below 0 loads as 1, above the record's
    // maximum as the maximum; a repeated or unknown ability id is skipped.
    static bool Load(pugi::xml_node root);

private:
    static LevelDic* Dic(PLAY_TYPE pType);
    static void ApplyToWeapons(PLAY_TYPE pType, ABILITY aType);

    static inline engine::EngineLocal<engine::Ref<AbilityManager>> _instance;
    static inline engine::EngineLocal<LevelDic> _zombieDic;
    static inline engine::EngineLocal<LevelDic> _humanDic;
};
