#pragma once
// Table words to enumeration values. A word matches only when exactly equal
// (case-sensitive); every converter has a fixed value for unknown words.

#include <string_view>

#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"

namespace words {

GET_TYPE ToGetType(std::string_view w);              // unknown: FOOD_BUY (only "none" is NONE)
WEAPON_TYPE ToWeaponType(std::string_view w);        // unknown: NONE
WEAPON_SPECIAL ToWeaponSpecial(std::string_view w);  // unknown: NONE
WEAPON_DETAIL ToWeaponDetail(std::string_view w);    // "ar", "smg" ...; unknown: NONE
WEAPON_DETAIL ToBotWeaponDetail(
    std::string_view w);  // unknown (also "minigun", "grenade"): MINIGUN
WEAPON_DETAIL ToMissionWeaponDetail(std::string_view w);  // "HG", "SMG" ...; unknown non-empty: AR
ATTRIBUTE_TYPE ToAttributeType(std::string_view w);       // unknown: NONE
WEAPON_VALUE ToWeaponValue(std::string_view w);           // unknown: NONE
ITEM_TYPE ToItemType(std::string_view w);                 // unknown: NONE
SKIN ToSkin(std::string_view w);                 // unknown: DEFAULT, logs "Unkown skin <word>"
GENDER ToGender(std::string_view w);             // unknown: MALE, logs "Unkown gender <word>"
ABILITY ToAbility(std::string_view w);           // unknown: NONE
INVENTORY ToInventory(std::string_view w);       // unknown: HELMET
ZOMBIE_TYPE ToZombieType(std::string_view w);    // unknown: NORMAL
MISSION_TYPE ToMissionType(std::string_view w);  // unknown: KILL_COUNT
ACHIEVEMENT_TYPE ToAchievementType(std::string_view w);       // unknown: NONE
COUNT_TYPE ToCountType(std::string_view w);                   // unknown: COUNT
AI_TYPE ToAiType(std::string_view w);                         // unknown (also ""): STOKER
EMOTICON_TYPE ToEmoticonType(std::string_view w);             // unknown: DEFAULT
PURCHASE_EVENT_TYPE ToPurchaseEventType(std::string_view w);  // unknown: MORE_COIN

}  // namespace words
