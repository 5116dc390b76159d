#pragma once
// An in-match mission of "Data/mission".

#include <cstdint>
#include <string>

#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"

struct MissionData {
    int32_t _id = 0;
    std::string _name;  // the kind's word; the text id is "mission_" + it
    MISSION_TYPE _type = MISSION_TYPE::KILL_COUNT;
    WEAPON_DETAIL _weapon = WEAPON_DETAIL::NONE;  // KILL_WEAPON only
    int32_t _value = 0;                           // the amount to reach
    int32_t _reward = 0;                          // coins paid
    int32_t _rate = 0;                            // weight in the random draw
};
