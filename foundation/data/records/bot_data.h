#pragma once
// A bot of "Data/bot".

#include <cstdint>
#include <string>

#include "foundation/data/ordered_map.h"
#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"

struct BotData {
    int32_t _id = 0;
    std::string _name;  // the nickname the bot plays under
    int32_t _skinID = 0;
    // Level of every ABILITY value, NONE included (unlisted ones at 0).
    OrderedMap<ABILITY, int32_t> _abilites;
    float _aim = 0;  // negative: use the default
    int32_t _lv = 0;
    AI_TYPE _type = AI_TYPE::STOKER;
    // Weapon name of every class HG..MINIGUN (unlisted ones: the base weapon).
    OrderedMap<WEAPON_DETAIL, std::string> _weapons;
};
