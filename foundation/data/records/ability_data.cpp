/*
 * Works out an ability's value, displayed value and price at a level from the numbers in its row.
 */
#include "foundation/data/records/ability_data.h"

#include "foundation/data/records/weapon_data.h"

float AbilityData::GetValue(int lv) const {
    if (lv <= 0) return 0.0f;
    return _start + static_cast<float>(lv - 1) * _add;
}

float AbilityData::GetViewValue(PLAY_TYPE pType, int lv) const {
    float v = GetValue(lv);
    // A speed of 4.5 is shown as 5.
    if (pType == PLAY_TYPE::HUMAN && _type == ABILITY::PLAYER_SPEED) return v + v / 9.0f;
    return v;
}

int64_t AbilityData::GetCost(int lv) const {
    return LevelCost(lv, _cost, _costVal1, _costVal2);
}
