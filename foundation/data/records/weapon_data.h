#pragma once
// A weapon of "Data/weapon" and a row of "Data/weapon_upgrade".

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/data/template_ref.h"
#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"

namespace engine {
class AudioClip;
}

struct WeaponAttributeData {
    ATTRIBUTE_TYPE _type = ATTRIBUTE_TYPE::NONE;
};

struct WeaponData {
    int32_t _id = 0;
    std::string _name;  // the weapon's key in the table
    WEAPON_TYPE _type = WEAPON_TYPE::NONE;
    WEAPON_SPECIAL _special = WEAPON_SPECIAL::NONE;
    WEAPON_DETAIL _detail = WEAPON_DETAIL::NONE;
    int32_t _ani = 0;
    GET_TYPE _getType = GET_TYPE::NONE;
    // FOOD_BUY: price in coins (negative: not sold for coins); SKIN_BONUS: the
    // id of the skin that grants it.
    int64_t _value = 0;
    std::vector<WeaponAttributeData> _attributes;
    float _power = 0;    // damage at level 1 (whole number)
    float _powerUp = 0;  // damage added per level (whole number)
    float _headshotRate = 0;
    float _headshotPower = 0;
    float _time = 0;  // seconds between shots, at least 0.1 when "stats" is present
    float _radius = 0;
    int32_t _speed = 0;
    bool _targetOnly = false;
    float _distance = 0;
    float _randomDistance = 0;
    int32_t _count = 0;  // projectiles per shot, at least 1 when "stats" is present
    float _gap = 0;
    int32_t _gapCount = 0;
    float _minRandomRotate = 0;
    float _maxRandomRotate = 0;
    float _curve = 0;
    float _halfTime = 0;
    int32_t _bulletNum = 0;
    bool _piercingTarget = false;
    float _flashTime = 0;
    std::string _prefabPath;  // template name without the "Prefab/" prefix
    TemplateRef _prefab;
    TemplateRef _flash;
    TemplateRef _bullet;
    TemplateRef _trail;
    TemplateRef _damageEffect;
    std::string _icon;
    float _damageTime = 0;
    const engine::AudioClip* _reloadSound = nullptr;
    const engine::AudioClip* _shotSound = nullptr;
    const engine::AudioClip* _damageSound = nullptr;

    // Owned by every profile and the default mount of its class.
    bool IsBaseWeapon() const { return _getType == GET_TYPE::NONE; }
    // Truncated power plus (level - 1) truncated power-ups, in whole numbers.
    int GetPower(int level) const;
};

struct WeaponUpgradeData {
    WEAPON_DETAIL _weaponType = WEAPON_DETAIL::NONE;
    WEAPON_VALUE _valueType = WEAPON_VALUE::NONE;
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
    // Price of a level: (lv * val_1 + cost) * val_2^lv in single precision,
    // truncated and rounded up to two leading digits.
    int64_t GetCost(int lv) const;
};

// Orders weapons by _value ascending (negative when x comes first).
struct WeaponDataSort {
    static int Compare(const WeaponData& x, const WeaponData& y) {
        return x._value < y._value ? -1 : 0;
    }
    bool operator()(const WeaponData* x, const WeaponData* y) const { return Compare(*x, *y) < 0; }
};

// The shared price rule of upgrades and abilities.
int64_t LevelCost(int lv, int32_t cost, float costVal1, float costVal2);
