/*
 * Fixes the numbers behind the words in the design tables. The values of each enumeration here run
 * from 0 upward without a gap, which is what EnumValuesOf needs when it turns 0 to count - 1 into
 * values by casting. It does so for SKIN and ABILITY, whose counts are stated apart from them in
 * EnumCount, so a value added to either needs its count raised as well.
 */
#pragma once
// Enumerations of the design records. Tables name these values by words; the
// word converters live with the table loaders.

#include <cstdint>

// How a weapon or skin is obtained.
enum class GET_TYPE : int32_t {
    NONE = 0,
    FOOD_BUY = 1,
    DAILY_REWARD = 2,
    AD_REWARD = 3,
    SKIN_BONUS = 4
};

enum class WEAPON_SPECIAL : int32_t {
    NONE = 0,
    SPEAR = 1,
    CHAIN = 2,
    POISON = 3,
    EXPLOSION = 4,
    DASH = 5,
    RETURN = 6
};

enum class ATTRIBUTE_TYPE : int32_t { NONE = 0, PIERCING = 1 };

// Zero is a real skin here, so a zero-initialised field means DEFAULT and not the absence of a
// skin. The last value is 35, which makes EnumCount<SKIN> 36; a skin appended without raising that
// count would be left out of EnumValuesOf<SKIN>.
enum class SKIN : int32_t {
    DEFAULT = 0,
    AFRO = 1,
    AGENT = 2,
    HUNTER = 3,
    SPIKE = 4,
    SINGER = 5,
    RICHKING = 6,
    CHFNURSE = 7,
    BUILDER = 8,
    MYSTERY = 9,
    COPS = 10,
    GHILLIE = 11,
    ZOMBIE = 12,
    IRONARMOR = 13,
    GREENBRO = 14,
    SHERIFF = 15,
    COURIER = 16,
    REDBRO = 17,
    LTLEE = 18,
    BOSSBRO = 19,
    FARMER = 20,
    ROCKER = 21,
    DICTATOR = 22,
    MOONWALKER = 23,
    SANTADA = 24,
    SANTANE = 25,
    GHILLIE2 = 26,
    MYFATHER = 27,
    GENTLEMAN = 28,
    GOODY = 29,
    NAMELESS = 30,
    NODIVA = 31,
    COPS2 = 32,
    CHOON = 33,
    MAID = 34,
    TERMINATOR = 35
};

enum class GENDER : int32_t { MALE = 0, FEMALE = 1 };

// BLOCK has no table word, so no table row carries it.
enum class ABILITY : int32_t {
    // A loop over EnumValuesOf<ABILITY> meets this value first and also passes through BLOCK, so
    // code that expects a table row for each ability has to allow for both.
    NONE = 0,
    AR = 1,
    SMG = 2,
    SR = 3,
    SG = 4,
    HG = 5,
    PLAYER_HP = 6,
    PLAYER_SPEED = 7,
    HEADSHOT_DAMAG = 8,
    FOOD_BONUS = 9,
    AD_BONUS = 10,
    QUICK_RECOVERY = 11,
    BANDAGE_MASTERY = 12,
    INCREASE_DRNK = 13,
    GRENADE_MASTERY = 14,
    RPG_MASTERY = 15,
    BOMB_MASTERY = 16,
    REVIVE_TIME = 17,
    HEADSHOT_RESIST = 18,
    ZOMBIE_HUNTER = 19,
    VETERAN_HUNTER = 20,
    LAST_BULLET = 21,
    HG_TIME = 22,
    HG_POWER = 23,
    REVENGER = 24,
    RANKER = 25,
    DEATH_INSURANCE = 26,
    EXPLOSION_DETECT = 27,
    BODY_SHAKING = 28,
    ZOMBIE_PERFUME = 29,
    MEELE = 30,
    BLOCK = 31,
    HEADSHOT_RATE = 32,
    KILL_RECOVERY = 33,
    AUTO_RECOVERY = 34,
    DASH_COOLTIME = 35,
    DASH_SPEED = 36,
    ACID_COOLTIME = 37,
    ACID_DAMAGE = 38,
    ACID_RANGE = 39,
    TAMING_COUNT = 40,
    TAMING_COOLTIME = 41,
    // The highest value, 42, plus one for NONE gives the 43 stated in EnumCount<ABILITY>.
    TAMING_RADIUS = 42
};

// There is no NONE: a zero-initialised field reads as KILL_COUNT, so a missing mission has to be
// marked some other way.
enum class MISSION_TYPE : int32_t {
    KILL_COUNT = 0,
    MOVE = 1,
    COIN = 2,
    ZOMBIE = 3,
    POINT = 4,
    KILL_WEAPON = 5,
    HEAL = 6,
    KILL_TOP = 7
};

enum class ACHIEVEMENT_TYPE : int32_t {
    NONE = 0,
    ZOMBIE_KILL = 1,
    PLAYER_KILL = 2,
    SINGLE_HIGH_POINT = 3,
    ESCAPE_COUNT = 4,
    CHICKEN_DELIVERY = 5,
    TEAM_WIN = 6,
    TEAM_MVP = 7,
    FOOD = 8,
    AD = 9,
    PLAY_TIME = 10,
    USE_EMOJI = 11,
    CHICKEN_DELIVERY_KILL = 12,
    SINGLE_PLAYER_KILL = 13,
    TEAM_PLAYER_KILL = 14,
    TEAM_HIGH_POINT = 15,
    USE_DRINK = 16,
    USE_BOMB = 17,
    USE_SHOP = 18,
    SKIN_CHANGE = 19,
    ABILITY_UPGRADE = 20,
    WEAPON_UPGRADE = 21
};

// COUNT adds reported amounts, HIGH keeps the highest.
enum class COUNT_TYPE : int32_t { COUNT = 0, HIGH = 1 };

enum class EMOTICON_TYPE : int32_t { DEFAULT = 0, BUY = 1 };

enum class PURCHASE_EVENT_TYPE : int32_t { PACKAGE = 0, MORE_COIN = 1 };
