#pragma once
// An ability of "Data/ability" (human play) or "Data/zombie_ability".

#include <cstdint>
#include <string>

#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"

struct AbilityData {
    int32_t _id = 0;
    std::string _name;  // not filled from the table
    std::string _icon;  // "Icon/" + "icon"
    ABILITY _type = ABILITY::NONE;
    int32_t _max = 0;
    float _start = 0;
    float _add = 0;
    int32_t _cost = 0;
    float _costVal1 = 0;
    float _costVal2 = 0;
    std::string _strEnd;
    int32_t _sort = 0;

    // 0 at level 0 or below, else start + (level - 1) * add.
    float GetValue(int lv) const;
    // The value shown in the lobby: human speed shows v + v / 9.
    float GetViewValue(PLAY_TYPE pType, int lv) const;
    // Price of a level, by the upgrade price rule.
    int64_t GetCost(int lv) const;
};

// Orders abilities by _sort ascending.
struct AbilityDataSort {
    static int Compare(const AbilityData& x, const AbilityData& y) {
        return x._sort < y._sort ? -1 : 0;
    }
    bool operator()(const AbilityData* x, const AbilityData* y) const {
        return Compare(*x, *y) < 0;
    }
};
