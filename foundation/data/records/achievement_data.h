#pragma once
// An achievement of "Data/achievement".

#include <cstdint>
#include <string>

#include "foundation/types/design_enums.h"

struct AchievementData {
    int32_t _id = 0;    // position in the chain (ascending)
    std::string _name;  // the kind's word; the text id is "achievement_" + it
    ACHIEVEMENT_TYPE _type = ACHIEVEMENT_TYPE::NONE;
    COUNT_TYPE _countType = COUNT_TYPE::COUNT;
    int32_t _value = 0;   // the target
    int32_t _reward = 0;  // coins
};
