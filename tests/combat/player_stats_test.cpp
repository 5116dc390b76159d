/*
 * Checks how a player's stats are built up and then used. ReleaseStats gives the clean start,
 * abilities, weapon upgrades and the skin perk put their bonuses on top, LoadEtc brings in the
 * tuning values, and ResetPlayerStats combines all of it with the weapon in hand and the
 * equipment. Lookups are passed in as small lambdas, so no data files are read. Several tests
 * compare whole PlayerStats objects, which also catches a bonus that lands in a second, unwanted
 * field.
 */
#include "combat/player_stats.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "foundation/data/records/etc_data.h"
#include "foundation/data/records/weapon_data.h"

namespace {

using D = WEAPON_DETAIL;

// Both sides of a comparison start from here. The release puts an entry for every weapon class
// into the tables, and a map holding a zero is not equal to a map without that key.
PlayerStats Released() {
    PlayerStats s;
    s.ReleaseStats();
    return s;
}

// The fixed headshot and spread values are part of the sums expected further down. The name is a
// parameter because the weapon's delay depends on it, not only on its class.
WeaponData Weapon(D detail, float power, float distance, float time,
                  WEAPON_TYPE type = WEAPON_TYPE::RANGE, std::string name = "Gun") {
    WeaponData w;
    w._name = std::move(name);
    w._detail = detail;
    w._type = type;
    w._power = power;
    w._distance = distance;
    w._time = time;
    w._headshotRate = 0.1f;
    w._headshotPower = 1.5f;
    w._minRandomRotate = 1.0f;
    w._maxRandomRotate = 4.0f;
    return w;
}

TEST(PlayerStats, ReleaseFillsEveryClassWithZeroAndResetsBonuses) {
    PlayerStats s;
    // Start from dirty values, so that the checks below see the release overwrite them and not
    // just the defaults.
    s._bonusPower = 9.0f;
    s._headBlock = 0.5f;
    s._speed = 1.0f;
    s._powerDic[D::HG] = 3.0f;
    s.ReleaseStats();
    for (const auto* table : {&s._headShotRateDic, &s._headShotPowerDic, &s._rangeDic, &s._powerDic,
                              &s._shotDelayDic, &s._maxRandomRotateDic}) {
        ASSERT_EQ(table->size(), 9u);
        for (const auto& [c, v] : *table) EXPECT_EQ(v, 0.0f) << static_cast<int>(c);
    }
    EXPECT_EQ(s._bonusPower, 0.0f);
    // The released head block is -1, not 0 like the other bonuses, so code that tests for it must
    // not compare with 0.
    EXPECT_EQ(s._headBlock, -1.0f);
    EXPECT_EQ(s._speed, 7.0f);
}

// Each ability lands in exactly one place, scaled as its table value means.
TEST(PlayerStats, AbilitiesGoWhereTheyBelong) {
    struct Case {
        ABILITY ability;
        float value;
        std::function<void(PlayerStats&)> expect;  // applied to a released copy
    };
    // The scale depends on the ability: power, range and HP are taken as they are, delays and
    // headshot values are percentages (20 becomes 0.2), and spread and speed are tenths (5 becomes
    // 0.5).
    const Case cases[] = {
        {ABILITY::HG_POWER, 3, [](PlayerStats& s) { s._powerDic[D::HG] = 3; }},
        {ABILITY::HG_TIME, 20, [](PlayerStats& s) { s._shotDelayDic[D::HG] = 0.2f; }},
        {ABILITY::AR, 10, [](PlayerStats& s) { s._shotDelayDic[D::AR] = 0.1f; }},
        {ABILITY::SMG, 5, [](PlayerStats& s) { s._maxRandomRotateDic[D::SMG] = 0.5f; }},
        {ABILITY::SR, 7, [](PlayerStats& s) { s._rangeDic[D::SR] = 7; }},
        {ABILITY::SG, 30, [](PlayerStats& s) { s._headShotRateDic[D::SG] = 0.3f; }},
        {ABILITY::HG, 40, [](PlayerStats& s) { s._headShotRateDic[D::HG] = 0.4f; }},
        {ABILITY::PLAYER_HP, 25, [](PlayerStats& s) { s._bonusHp = 25; }},
        {ABILITY::PLAYER_SPEED, 5, [](PlayerStats& s) { s._bonusSpeed = 0.5f; }},
        {ABILITY::HEADSHOT_RATE, 15, [](PlayerStats& s) { s._bonusHeadShotRate = 0.15f; }},
        {ABILITY::HEADSHOT_DAMAG, 50, [](PlayerStats& s) { s._bonusHeadShotPower = 0.5f; }},
        // Abilities that act elsewhere leave the stats alone.
        {ABILITY::BODY_SHAKING, 50, [](PlayerStats&) {}},
        {ABILITY::AUTO_RECOVERY, 50, [](PlayerStats&) {}},
    };
    for (const Case& c : cases) {
        PlayerStats got = Released();
        // ResetAbilities may ask for any ability; all but the one under test answer 0.
        got.ResetAbilities([&](ABILITY a) { return a == c.ability ? c.value : 0.0f; });
        PlayerStats want = Released();
        c.expect(want);
        EXPECT_EQ(got, want) << "ability " << static_cast<int>(c.ability);
    }
}

TEST(PlayerStats, UpgradesAddToTheirOwnClassOnly) {
    PlayerStats s = Released();
    s.ResetWeaponUpgrades([](D c, WEAPON_VALUE v) {
        if (c != D::AR) return 0.0f;
        switch (v) {
            case WEAPON_VALUE::POWER:
                return 4.0f;
            case WEAPON_VALUE::TIME:
                return 10.0f;
            case WEAPON_VALUE::DISTANCE:
                return 6.0f;
            case WEAPON_VALUE::ROTATION:
                return 3.0f;
            case WEAPON_VALUE::HEADSHOT_RATE:
                return 20.0f;
            case WEAPON_VALUE::HEADSHOT_POWER:
                return 30.0f;
            default:
                return 100.0f;  // AMMO and RANGE are not stats of the player
        }
    });
    // Upgrades use the same scales as abilities: power and distance unchanged, time and headshot
    // values divided by 100, rotation by 10, so 3 becomes 0.3.
    EXPECT_FLOAT_EQ(s._powerDic[D::AR], 4.0f);
    EXPECT_FLOAT_EQ(s._shotDelayDic[D::AR], 0.1f);
    EXPECT_FLOAT_EQ(s._rangeDic[D::AR], 6.0f);
    EXPECT_FLOAT_EQ(s._maxRandomRotateDic[D::AR], 0.3f);
    EXPECT_FLOAT_EQ(s._headShotRateDic[D::AR], 0.2f);
    EXPECT_FLOAT_EQ(s._headShotPowerDic[D::AR], 0.3f);
    EXPECT_EQ(s._powerDic[D::SMG], 0.0f);
    // NONE never takes an upgrade.
    PlayerStats n = Released();
    // This lookup answers 1 for NONE as well, so the 0 below shows that the class is skipped
    // whatever the lookup says.
    n.ResetWeaponUpgrades([](D, WEAPON_VALUE) { return 1.0f; });
    EXPECT_EQ(n._powerDic[D::NONE], 0.0f);
    EXPECT_EQ(n._powerDic[D::MINIGUN], 1.0f);
}

TEST(PlayerStats, SkinPerks) {
    struct Case {
        SKIN skin;
        float value;
        std::function<void(PlayerStats&)> expect;  // applied to a released copy
    };
    // Scales differ between perks too. Headshot rates and the head block are percentages, while
    // COURIER and BOSSBRO count in tenths: a 2 shortens the SMG delay by 0.2, where the HG_TIME
    // ability needs a 20 for that. ROCKER is taken unchanged, and FARMER drops the fraction, so
    // 2.9 gives 2.
    const Case cases[] = {
        {SKIN::AFRO, 12, [](PlayerStats& s) { s._bonusHelmet = 12; }},
        {SKIN::AGENT, 5, [](PlayerStats& s) { s._rangeDic[D::SR] = 5; }},
        {SKIN::HUNTER, 10, [](PlayerStats& s) { s._headShotRateDic[D::AR] = 0.1f; }},
        {SKIN::SPIKE, 2, [](PlayerStats& s) { s._bonusGrenadePower = 2; }},
        {SKIN::SINGER, 10, [](PlayerStats& s) { s._headShotRateDic[D::SMG] = 0.1f; }},
        {SKIN::CHFNURSE, 8, [](PlayerStats& s) { s._bonusHpRecovery = 8; }},
        {SKIN::BUILDER, 20, [](PlayerStats& s) { s._bonusHp = 20; }},
        {SKIN::MYSTERY, 10, [](PlayerStats& s) { s._headShotRateDic[D::SG] = 0.1f; }},
        {SKIN::COPS, 10, [](PlayerStats& s) { s._headShotRateDic[D::HG] = 0.1f; }},
        {SKIN::IRONARMOR, 3, [](PlayerStats& s) { s._dropDamage = 3; }},
        {SKIN::GREENBRO, 4, [](PlayerStats& s) { s._rangeDic[D::HG] = 4; }},
        {SKIN::COURIER, 5, [](PlayerStats& s) { s._bonusSpeed = 0.5f; }},
        {SKIN::REDBRO, 6, [](PlayerStats& s) { s._bonusBombDistance = 6; }},
        {SKIN::LTLEE, 10, [](PlayerStats& s) { s._headShotRateDic[D::SR] = 0.1f; }},
        {SKIN::BOSSBRO, 2, [](PlayerStats& s) { s._shotDelayDic[D::SMG] = 0.2f; }},
        {SKIN::FARMER, 2.9f, [](PlayerStats& s) { s._bonusCount = 2; }},
        {SKIN::ROCKER, 0.3f, [](PlayerStats& s) { s._bonusRpgShotDelay = 0.3f; }},
        {SKIN::MOONWALKER, 0.5f, [](PlayerStats& s) { s._bonusSlow = 0.5f; }},
        {SKIN::GENTLEMAN, 0.5f, [](PlayerStats& s) { s._masochism = 0.5f; }},
        {SKIN::GOODY, 3,
         [](PlayerStats& s) {
             // The one perk here that fills two fields, both with the same value.
             s._bonusPower = 3;
             s._bonusGrenadePower = 3;
         }},
        {SKIN::NAMELESS, 25, [](PlayerStats& s) { s._headBlock = 0.25f; }},
        {SKIN::CHOON, 15, [](PlayerStats& s) { s._bonusHp = 15; }},
        // Skins whose perk acts elsewhere, or that have none.
        {SKIN::DEFAULT, 9, [](PlayerStats&) {}},
        {SKIN::RICHKING, 9, [](PlayerStats&) {}},
        {SKIN::ZOMBIE, 9, [](PlayerStats&) {}},
        {SKIN::SANTADA, 9, [](PlayerStats&) {}},
        {SKIN::MAID, 9, [](PlayerStats&) {}},
        {SKIN::TERMINATOR, 9, [](PlayerStats&) {}},
    };
    for (const Case& c : cases) {
        PlayerStats got = Released();
        got.ApplySkinPerk(c.skin, c.value);
        PlayerStats want = Released();
        c.expect(want);
        EXPECT_EQ(got, want) << "skin " << static_cast<int>(c.skin);
    }
}

// Replacing perks replace, adding perks add: on top of ability bonuses.
TEST(PlayerStats, SkinPerksAddToAbilityBonuses) {
    PlayerStats s = Released();
    s.ResetAbilities([](ABILITY a) { return a == ABILITY::PLAYER_HP ? 10.0f : 0.0f; });
    // Set a helmet bonus by hand so that replacing and adding give different results: AFRO must
    // end at 7, not 11, while BUILDER adds 5 to the 10 from the ability.
    s._bonusHelmet = 4.0f;
    s.ApplySkinPerk(SKIN::BUILDER, 5.0f);
    EXPECT_FLOAT_EQ(s._bonusHp, 15.0f);
    s.ApplySkinPerk(SKIN::AFRO, 7.0f);
    EXPECT_FLOAT_EQ(s._bonusHelmet, 7.0f);
}

// What a player gets at initialisation does not depend on how often it ran.
TEST(PlayerStats, InitialisingTwiceEqualsOnce) {
    auto init = [](PlayerStats& s) {
        // The release has to come first. The perk adds to what is there, so without a fresh start
        // a second run would count it twice.
        s.ReleaseStats();
        s.ResetAbilities([](ABILITY a) { return a == ABILITY::HEADSHOT_RATE ? 10.0f : 2.0f; });
        s.ResetWeaponUpgrades([](D, WEAPON_VALUE) { return 3.0f; });
        s.ApplySkinPerk(SKIN::COPS, 20.0f);
        s.LoadEtc(false, {});
    };
    PlayerStats once, twice;
    init(once);
    init(twice);
    init(twice);
    EXPECT_EQ(once, twice);
    // Ability 2, upgrade 3 and perk 20 all meet in this one entry as percentages. The
    // HEADSHOT_RATE ability is not in the sum because it goes to the separate _bonusHeadShotRate.
    EXPECT_FLOAT_EQ(twice._headShotRateDic[D::HG], 0.02f + 0.03f + 0.2f);
}

TEST(PlayerStats, WeaponFormulas) {
    PlayerStats s = Released();
    s._powerDic[D::AR] = 2.0f;
    s._bonusPower = 1.0f;
    s._rangeDic[D::AR] = 3.0f;
    s._shotDelayDic[D::AR] = 0.25f;
    s._shotDelayDic[D::RPG] = 0.5f;
    s._bonusRpgShotDelay = 0.1f;

    WeaponData rifle = Weapon(D::AR, 10, 10, 0.4f);
    // Class bonus and general bonus both add: 10 + 2 + 1.
    EXPECT_FLOAT_EQ(s.GetWeaponPower(&rifle), 13.0f);
    // The class delay bonus is a share of the weapon's time: 0.4 x (1 - 0.25) = 0.3.
    EXPECT_FLOAT_EQ(s.GetWeaponTime(&rifle), 0.3f);
    EXPECT_FLOAT_EQ(s.GetWeaponDistance(&rifle, 0, 0.25f), 13.0f);

    // Two scopes of 0.25 stretch a reach of 10 to 15; melee ignores scopes.
    PlayerStats plain = Released();
    WeaponData gun = Weapon(D::HG, 5, 10, 1);
    WeaponData knife = Weapon(D::HG, 5, 10, 1, WEAPON_TYPE::MELEE);
    EXPECT_FLOAT_EQ(plain.GetWeaponDistance(&gun, 2, 0.25f), 15.0f);
    EXPECT_FLOAT_EQ(plain.GetWeaponDistance(&knife, 2, 0.25f), 10.0f);

    // The rocket launcher takes only its own delay bonus, in seconds, as its
    // shots do.
    WeaponData rpg = Weapon(D::RPG, 50, 30, 2.0f, WEAPON_TYPE::BOOM, "RPG");
    // 2 - 0.1 seconds; the class bonus of 0.5 is not applied.
    EXPECT_FLOAT_EQ(s.GetWeaponTime(&rpg), 1.9f);
    WeaponData otherRocket = Weapon(D::RPG, 50, 30, 2.0f, WEAPON_TYPE::BOOM, "Bazooka");
    // Same class, but another name, so the usual share applies, 2 x (1 - 0.5), and the rocket
    // bonus does not.
    EXPECT_FLOAT_EQ(s.GetWeaponTime(&otherRocket), 1.0f);

    // With no weapon each formula gives 0 instead of reading through the pointer.
    EXPECT_EQ(s.GetWeaponPower(nullptr), 0.0f);
    EXPECT_EQ(s.GetWeaponDistance(nullptr, 1, 1), 0.0f);
    EXPECT_EQ(s.GetWeaponTime(nullptr), 0.0f);
}

TEST(PlayerStats, WeaponInHandWithEquipment) {
    PlayerStats s = Released();
    s._headShotRateDic[D::SMG] = 0.05f;
    s._bonusHeadShotRate = 0.1f;
    s._headShotPowerDic[D::SMG] = 0.2f;
    s._maxRandomRotateDic[D::SMG] = 1.5f;
    s._bonusSpeed = 0.5f;
    s._bonusHelmet = 10.0f;
    s._zombieSpeed = 7.5f;
    Equipment eq;
    eq.helmets = 2;
    eq.helmetValue = 0.1f;
    eq.armors = 1;
    eq.armorValue = 0.2f;
    eq.shoes = 3;
    eq.shoesValue = 0.5f;
    eq.pans = 2;
    eq.panValue = 0.1f;
    WeaponData smg = Weapon(D::SMG, 6, 20, 0.1f);

    s.ResetPlayerStats(&smg, eq, false, 20.0f);
    EXPECT_FLOAT_EQ(s._power, 6.0f);
    EXPECT_FLOAT_EQ(s._scope, 20.0f);
    // Weapon, class and general bonus add up: 0.1 + 0.05 + 0.1.
    EXPECT_FLOAT_EQ(s._headshotRate, 0.25f);
    EXPECT_FLOAT_EQ(s._headshotDamage, 1.7f);
    EXPECT_FLOAT_EQ(s._shotDelay, 0.1f);
    // Three shoes at 0.5, the base speed of 7 and the speed bonus.
    EXPECT_FLOAT_EQ(s._speed, 1.5f + 7.0f + 0.5f);
    // Armor and helmet hold the share that is left after protection: 1 is bare, 0 is full
    // protection. One armor of 0.2 leaves 0.8.
    EXPECT_FLOAT_EQ(s._armor, 0.8f);
    // Two helmets take off 0.2, and the helmet bonus of 10 counts as a percentage, another 0.1.
    EXPECT_FLOAT_EQ(s._helmet, 1.0f - 0.2f - 0.1f);
    EXPECT_FLOAT_EQ(s._minRandomRotate, 1.0f);
    // The class bonus narrows only the upper end of the spread, 4 - 1.5; the lower end stays at
    // the weapon's 1.
    EXPECT_FLOAT_EQ(s._maxRandomRotate, 2.5f);
    EXPECT_FLOAT_EQ(s._pan, 0.2f + 0.2f);

    // A stack beyond full protection is full protection, not a heal; a
    // negative equipment value gives no worse than bare.
    Equipment heavy = eq;
    // Six armors take off 1.2 and five helmets 1.5, so both results would drop below 0 without the
    // limit.
    heavy.armors = 6;
    heavy.helmets = 5;
    heavy.helmetValue = 0.3f;
    s.ResetPlayerStats(&smg, heavy, false, 20.0f);
    EXPECT_EQ(s._armor, 0.0f);
    EXPECT_EQ(s._helmet, 0.0f);
    heavy.armorValue = -0.5f;
    heavy.helmetValue = -0.5f;
    s.ResetPlayerStats(&smg, heavy, false, 20.0f);
    EXPECT_EQ(s._armor, 1.0f);
    EXPECT_EQ(s._helmet, 1.0f);

    // A zombie form runs at the zombie speed and wears no protection.
    s.ResetPlayerStats(&smg, eq, true, 0.0f);
    // The zombie speed of 7.5 replaces the base of 7, and the speed bonus of 0.5 still counts, but
    // the shoes do not. Bonuses and the zombie speed survive each ResetPlayerStats, which is why
    // one object can serve all these calls.
    EXPECT_FLOAT_EQ(s._speed, 8.0f);
    EXPECT_EQ(s._armor, 1.0f);
    EXPECT_EQ(s._helmet, 1.0f);

    // Without a weapon only the release: speed 7, no protection values.
    s.ResetPlayerStats(nullptr, eq, false, 20.0f);
    EXPECT_EQ(s._speed, 7.0f);
    // These zeros are the released values, not the limit reached by the heavy stack above.
    EXPECT_EQ(s._armor, 0.0f);
    EXPECT_EQ(s._helmet, 0.0f);
    EXPECT_EQ(s._pan, 0.0f);
}

TEST(PlayerStats, TuningValuesByForm) {
    // The transparent std::less<> lets find take a string_view directly. The names must match what
    // LoadEtc asks for letter by letter, "zombie_reocvery_hp" included, or the value is treated as
    // missing.
    std::map<std::string, EtcData, std::less<>> table = {
        {"min_angle_speed", {0.6f, 0}},
        {"player_hp", {100, 0}},
        {"boost_move", {0.5f, 0.15f}},
        {"boost_hp_recovery", {1, 0.01f}},
        {"bandage_hp_recovery", {0.5f, 0.02f}},
        {"min_spread_angle", {10, 0}},
        {"max_shot_slow", {0.3f, 0}},
        {"zombie_hp", {300, 0}},
        {"zombie_recovery_time", {1, 0}},
        {"zombie_reocvery_hp", {3, 0}},
        {"zombie_speed", {7.5f, 0}},
    };
    // Hands out pointers into the table, with null for an unknown name, so the table must outlive
    // each LoadEtc call.
    auto etc = [&](std::string_view name) -> const EtcData* {
        auto it = table.find(name);
        return it == table.end() ? nullptr : &it->second;
    };

    PlayerStats human = Released();
    human.LoadEtc(false, etc);
    EXPECT_EQ(human._maxHP, 100.0f);
    EXPECT_EQ(human._minAngleSpeed, 0.6f);
    EXPECT_EQ(human._boostMoveOnRate, 0.5f);
    EXPECT_EQ(human._boostMoveSpeed, 0.15f);
    // For the recovery entries the first number is the tick, taken as it is, and the second comes
    // out a hundredfold here: 0.01 gives 1 and 0.02 gives 2.
    EXPECT_FLOAT_EQ(human._boostHpRecoveryValue, 1.0f);
    EXPECT_FLOAT_EQ(human._bandageRecoveryValue, 2.0f);
    EXPECT_EQ(human._bandageRecoveryTick, 0.5f);
    EXPECT_EQ(human._minSpreadAngle, 10.0f);
    EXPECT_EQ(human._maxShotSlow, 0.3f);
    // The table does have a zombie speed, but a human load leaves it out.
    EXPECT_EQ(human._zombieSpeed, 0.0f);

    // A zombie form (whatever the play type) gets the zombie values, so it
    // has a speed and heals.
    PlayerStats zombie = Released();
    zombie.LoadEtc(true, etc);
    EXPECT_EQ(zombie._maxHP, 300.0f);
    EXPECT_EQ(zombie._minAngleSpeed, 0.6f);
    EXPECT_EQ(zombie._zombieSpeed, 7.5f);
    EXPECT_EQ(zombie._zombieRecoveryTime, 1.0f);
    EXPECT_EQ(zombie._zombieRecoveryHp, 3.0f);
    // The reverse holds as well: the drink's tuning is not loaded for a zombie form.
    EXPECT_EQ(zombie._boostMoveOnRate, 0.0f);

    // Missing values keep their start values, and a second load forgets the first.
    PlayerStats bare = human;
    // Loading over a filled copy shows that LoadEtc resets its own fields: the maximum HP returns
    // to 10 instead of staying at 100, with no ReleaseStats in between.
    bare.LoadEtc(false, [](std::string_view) { return nullptr; });
    EXPECT_EQ(bare._maxHP, 10.0f);
    EXPECT_EQ(bare._boostMoveOnRate, 0.0f);
    EXPECT_EQ(bare._minAngleSpeed, 0.0f);
}

}  // namespace
