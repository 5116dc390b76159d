#pragma once
// A character skin of "Data/skin".

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/types/design_enums.h"

namespace engine {
class AudioClip;
}
struct WeaponData;

struct SkinData {
    int32_t _id = 0;
    SKIN _type = SKIN::DEFAULT;
    std::string _weapon1;  // a weapon name or a class word
    std::string _weapon2;
    int32_t _cost = 0;
    float _value = 0;  // the skin's bonus; its meaning depends on _type
    GET_TYPE _getType = GET_TYPE::NONE;
    int32_t _sort = 0;
    std::string _prefab;  // resource path of the body template
    std::string _icon;
    bool _hide = false;
    GENDER _gender = GENDER::MALE;
    std::vector<const engine::AudioClip*> _hitClips;  // a missing clip stays as a null entry

    // The profile's mounted weapon of the class that the slot's entry names
    // (slot 1 reads _weapon2, any other slot _weapon1): the class of the
    // weapon of that name, else the entry read as a class word.
    const WeaponData* GetWeapon(int weaponSlot) const;
};

// Orders skins by _sort ascending.
struct SkinDataSort {
    static int Compare(const SkinData& x, const SkinData& y) { return x._sort < y._sort ? -1 : 0; }
    bool operator()(const SkinData* x, const SkinData* y) const { return Compare(*x, *y) < 0; }
};
