#pragma once
// A zombie of "Data/zombie".

#include <cstdint>
#include <string>

#include "foundation/types/game_enums.h"

struct WeaponData;

struct ZombieData {
    int32_t _id = 0;  // the key within the map of its kind
    ZOMBIE_TYPE _type = ZOMBIE_TYPE::NORMAL;
    const WeaponData* _weapon = nullptr;  // the weapon named by "weapon", or null
    std::string _name;
    float _power = 0;
    float _hp = 0;
    float _speed = 0;
};
