#pragma once
// Enumerations shared by every subsystem of the game. Values are fixed: they
// travel in saves and match messages as numbers.
//
// `NULL` is a macro in C++, so the NULL value of PLAY_MODE and UNIT_STATUS is
// spelled NULL_.

#include <cstdint>

enum class PLAY_MODE : int32_t {
    NULL_ = 0,
    DEFAULT = 1,
    TRAINING = 2,
    AI = 3,
    TIMELIMIT = 4,
    CUSTOM_DEFAULT = 5,
    TEAM_POINT = 6
};

enum class PLAY_TYPE : int32_t { HUMAN = 0, ZOMBIE = 1 };

enum class MAIN_MODE : int32_t { SOLO = 0, TEAM = 1, ZOMBIE = 2 };

enum class UNIT_TYPE : int32_t { USER = 0, ZOMBIE = 1, AI = 2 };

enum class UNIT_STATUS : int32_t {
    READY = 0,
    IDLE = 1,
    MOVE = 2,
    DASH = 3,
    SHOT_READY = 4,
    SHOT_MOVE = 5,
    SHOT = 6,
    DIE = 7,
    NULL_ = 8
};

enum class TEAM : int32_t { PLAYER = 0, ENEMY = 1 };

enum class TEAM_TYPE : int32_t { NONE = 0, BLUE_TEAM = 1, RED_TEAM = 2 };

// Weapon class.
enum class WEAPON_DETAIL : int32_t {
    NONE = 0,
    HG = 1,
    SMG = 2,
    SG = 3,
    AR = 4,
    SR = 5,
    GRENADE = 6,
    RPG = 7,
    MINIGUN = 8
};

enum class WEAPON_TYPE : int32_t {
    NONE = 0,
    MELEE = 1,
    RANGE = 2,
    MINE = 3,
    MEDIC = 4,
    DRONE = 5,
    FLAME = 6,
    LIGHT_SABER = 7,
    POISON = 8,
    BOOM = 9,
    OBSTACLE = 10
};

// An upgradable weapon stat.
enum class WEAPON_VALUE : int32_t {
    NONE = 0,
    POWER = 1,
    TIME = 2,
    DISTANCE = 3,
    ROTATION = 4,
    HEADSHOT_RATE = 5,
    HEADSHOT_POWER = 6,
    AMMO = 7,
    RANGE = 8
};

enum class INVENTORY : int32_t {
    HELMET = 0,
    ARMOR = 1,
    SHOES = 2,
    SCOPE = 3,
    PAN = 4,
    HEAL = 5,
    DRINK = 6,
    BANDAGE = 7,
    BOMB = 8
};

enum class ITEM_TYPE : int32_t { NONE = 0, WEAPON = 1, EQUIPMENT = 2, CONSUMABLE = 3 };

enum class ZOMBIE_TYPE : int32_t { NORMAL = 0, SPECIAL = 1, TREASURE = 2 };

enum class AI_TYPE : int32_t {
    DEFAULT = 0,
    RUNAWAY = 1,
    ASSASSIN = 2,
    STOKER = 3,
    TEAM_PLAYER = 4
};

// What drops an item; selects the item table's weight column.
enum class DROP_TYPE : int32_t {
    NORMAL = 0,
    SPECIAL = 1,
    DROPBOX = 2,
    PLAYER = 3,
    TREASURE = 4,
    CHICKENBOX = 5
};

// Kind of crate: an air drop or a chicken box.
enum class DROPBOX_TYPE : int32_t { NONE = 0, CHICKEN = 1 };

// The movable controls of the in-match display (keys of the touch-layout store).
enum class CHANGEABLE_UI : int32_t {
    NONE = 0,
    CONTROLLER = 1,
    SHOT = 2,
    BOMB = 3,
    HEALINGPACK = 4,
    BANDAGE = 5,
    DRINK = 6,
    SUB_WEAPON = 7,
    MAIN_WEAPON = 8,
    SHOT_TYPE = 9,
    ZOMBIE_BOMB = 10,
    ZOMBIE_BOOST = 11,
    ZOMBIE_TAMING = 12
};
