#pragma once
// The kinds of item box; a box template names its kind.

#include <cstdint>

enum class ITEMBOX_TYPE : int32_t {
    NULL_ = 0,
    SMG = 1,
    AR = 2,
    SG = 3,
    SR = 4,
    PAN = 5,
    HELMET = 6,
    HEAL = 7,
    DRINK = 8,
    RPG = 9,
    SHOES = 10,
    SCOPE = 11,
    ARMOR = 12,
    BANDAGE = 13,
    BOMB = 14,
    FOOD_ZOMBIE = 15,
    FOOD_PLAYER = 16,
    FOOD_SPECIAL = 17,
    FOOD_DROPBOX = 18,
    MINIGUN = 19,
    FOOD_TREASURE = 20,
    CHICKEN = 21,
    FOOD_FAKE = 22
};
