#pragma once
// The numbers a player character fights with and how they are put
// together: per weapon class bonus tables filled from the profile's
// abilities and weapon upgrades, player-wide bonuses (most from the skin's
// perk), tuning values from the etc table, and the stats of the weapon in
// hand with the equipment held.
//
// A plain value: Player owns one and feeds it from the profile, the skin,
// its inventory and the design data; tests feed it directly. The field
// names are the player's own.
//
// Order at initialisation: ReleaseStats, ResetAbilities,
// ResetWeaponUpgrades, ApplySkinPerk (human form only), LoadEtc; then
// ResetPlayerStats after every mount or equipment change.

#include <functional>
#include <map>
#include <string_view>

#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"

struct EtcData;
struct WeaponData;

// What a player holds of each kind of equipment, with the records' values.
struct Equipment {
    int helmets = 0;
    int armors = 0;
    int shoes = 0;
    int scopes = 0;
    int pans = 0;
    float helmetValue = 0.0f;
    float armorValue = 0.0f;
    float shoesValue = 0.0f;
    float scopeValue = 0.0f;
    float panValue = 0.0f;
};

class PlayerStats {
public:
    using ClassTable = std::map<WEAPON_DETAIL, float>;
    using AbilityValue = std::function<float(ABILITY)>;
    using UpgradeValue = std::function<float(WEAPON_DETAIL, WEAPON_VALUE)>;
    using EtcLookup = std::function<const EtcData*(std::string_view)>;

    static constexpr float DEFAULT_SPEED = 7.0f;
    static constexpr float DEFAULT_MAX_HP = 10.0f;

    // Per weapon class; an entry for every class after ReleaseStats.
    ClassTable _headShotRateDic;
    ClassTable _headShotPowerDic;
    ClassTable _rangeDic;
    ClassTable _powerDic;
    ClassTable _shotDelayDic;
    ClassTable _maxRandomRotateDic;

    // Player-wide bonuses.
    float _masochism = 0.0f;
    float _bonusPower = 0.0f;
    float _bonusHp = 0.0f;
    float _bonusSpeed = 0.0f;
    float _bonusHelmet = 0.0f;
    int _bonusCount = 0;
    int _bonusGoldDropRate = 0;
    float _bonusHpRecovery = 0.0f;
    float _bonusGrenadePower = 0.0f;
    float _bonusBombDistance = 0.0f;
    float _bonusSlow = 0.0f;
    float _bonusRpgShotDelay = 0.0f;
    float _dropDamage = 0.0f;
    float _headBlock = -1.0f;  // -1: no head-shot block
    float _bonusHeadShotRate = 0.0f;
    float _bonusHeadShotPower = 0.0f;

    // Tuning values (LoadEtc).
    float _maxHP = DEFAULT_MAX_HP;  // before any bonus
    float _minAngleSpeed = 0.0f;
    float _boostMoveOnRate = 0.0f;
    float _boostMoveSpeed = 0.0f;
    float _boostHpRecoveryTick = 0.0f;
    float _boostHpRecoveryValue = 0.0f;
    float _bandageRecoveryTick = 0.0f;
    float _bandageRecoveryValue = 0.0f;
    float _minSpreadAngle = 0.0f;
    float _maxShotSlow = 0.0f;
    float _zombieRecoveryTime = 0.0f;
    float _zombieRecoveryHp = 0.0f;
    float _zombieSpeed = 0.0f;

    // Stats of the weapon in hand (ResetPlayerStats).
    float _power = 0.0f;
    float _scope = 0.0f;
    float _headshotRate = 0.0f;
    float _headshotDamage = 0.0f;
    float _shotDelay = 0.0f;
    float _speed = DEFAULT_SPEED;
    float _armor = 0.0f;
    float _helmet = 0.0f;
    float _pan = 0.0f;
    float _minRandomRotate = 0.0f;
    float _maxRandomRotate = 0.0f;

    // Every bonus and weapon stat back to its start value; every class
    // table holds 0 for every class.
    void ReleaseStats();
    // The weapon stats only: 0, speed 7.
    void ReleasePlayerStats();
    // Adds the ability values to the class tables and bonuses.
    void ResetAbilities(const AbilityValue& v);
    // Adds the upgrade values of every class (NONE excepted).
    void ResetWeaponUpgrades(const UpgradeValue& u);
    // The skin's perk with its value (some replace a bonus, most add).
    void ApplySkinPerk(SKIN type, float value);
    // The tuning values of the form the player is in: zombie values for a
    // zombie form whatever the play type, human values otherwise. A value
    // the table lacks keeps its start value.
    void LoadEtc(bool zombieForm, const EtcLookup& etc);

    // The three per-weapon formulas for any record; 0 for none.
    float GetWeaponPower(const WeaponData* w) const;
    float GetWeaponDistance(const WeaponData* w, int scopes, float scopeValue) const;
    float GetWeaponTime(const WeaponData* w) const;

    // The stats of `w` in hand with the equipment held; `bodyShaking` is
    // the BODY_SHAKING ability value. Without a weapon only the release.
    void ResetPlayerStats(const WeaponData* w, const Equipment& eq, bool zombieForm,
                          float bodyShaking);

    // A table's entry for a class; 0 for a class it lacks.
    static float Entry(const ClassTable& table, WEAPON_DETAIL c);

    bool operator==(const PlayerStats&) const = default;
};
