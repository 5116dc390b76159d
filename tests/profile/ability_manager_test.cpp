/*
 * Checks that ability levels are kept apart for the human and zombie play types, that calls
 * without a play type follow the current one, and which levels survive a save. Weapon abilities
 * take another path: their level is not read as a value but shows up as an upgrade level in
 * WeaponManager.
 */
#include "profile/ability_manager.h"

#include <gtest/gtest.h>

#include "profile/weapon_manager.h"
#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;

class Abilities : public ProfileTest {};

TEST_F(Abilities, LevelsAndValuesPerPlayType) {
    EXPECT_EQ(AbilityManager::GetLevel(ABILITY::PLAYER_HP), 0);
    EXPECT_FLOAT_EQ(AbilityManager::GetValue(ABILITY::PLAYER_HP), 0.0f);
    AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::PLAYER_HP);
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::HUMAN, ABILITY::PLAYER_HP), 1);
    // No play type is passed, so this reads the human level just raised: level 1 is worth 5, while
    // level 0 above was worth 0.
    EXPECT_FLOAT_EQ(AbilityManager::GetValue(ABILITY::PLAYER_HP), 5.0f);  // the record's start
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::ZOMBIE, ABILITY::PLAYER_HP), 0);

    AbilityManager::LevelUp(PLAY_TYPE::ZOMBIE, ABILITY::PLAYER_HP);
    AbilityManager::LevelUp(PLAY_TYPE::ZOMBIE, ABILITY::PLAYER_HP);
    profiletest::UsePlayType(PLAY_TYPE::ZOMBIE);  // now the zombie map and table count
    EXPECT_EQ(AbilityManager::GetLevel(ABILITY::PLAYER_HP), 2);
    EXPECT_FLOAT_EQ(AbilityManager::GetValue(ABILITY::PLAYER_HP), 40.0f);
    EXPECT_FLOAT_EQ(AbilityManager::GetValue(ABILITY::HEADSHOT_DAMAG), 0.0f);  // no zombie record

    // A play type outside the two known ones has no map. LevelUp must leave it alone, GetLevel
    // reads 0 and GetLevelDic returns null, so callers with an arbitrary type have to check the
    // pointer.
    const auto other = static_cast<PLAY_TYPE>(7);
    AbilityManager::LevelUp(other, ABILITY::PLAYER_HP);
    EXPECT_EQ(AbilityManager::GetLevel(other, ABILITY::PLAYER_HP), 0);
    EXPECT_EQ(AbilityManager::GetLevelDic(other), nullptr);
}

TEST_F(Abilities, WeaponAbilitiesReadZeroAndActThroughTheUpgradesAtOnce) {
    for (int i = 0; i < 3; ++i) AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::HG_POWER);
    // Three levels are held, yet the value is 0, because the effect of a weapon ability is counted
    // in the upgrade checked next.
    EXPECT_FLOAT_EQ(AbilityManager::GetValue(PLAY_TYPE::HUMAN, ABILITY::HG_POWER), 0.0f);
    // Bought now, counted now: the same level the next load would fold in.
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WEAPON_DETAIL::HG, WEAPON_VALUE::POWER), 3);
    AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::AR);
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WEAPON_DETAIL::AR, WEAPON_VALUE::TIME), 1);
    // The fold never lowers a bought upgrade.
    WeaponManager::SetUpgradeLevel(WEAPON_DETAIL::AR, WEAPON_VALUE::TIME, 4);
    // The ability's 2 meets a bought 4, and the higher of the two stays.
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::AR, 2);
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WEAPON_DETAIL::AR, WEAPON_VALUE::TIME), 4);
    // The zombie map does not feed the human upgrades.
    AbilityManager::LevelUp(PLAY_TYPE::ZOMBIE, ABILITY::SMG);
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WEAPON_DETAIL::SMG, WEAPON_VALUE::ROTATION), 0);
}

TEST_F(Abilities, LevelsOfZeroAreNotSaved) {
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::PLAYER_HP, 0);
    AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::AD_BONUS);
    UserManager::Save();
    ASSERT_TRUE(UserManager::Load());
    // Taken after Load, so the size counts what came back from the saved profile: AD_BONUS alone,
    // as the level set to 0 left no entry. Reading the absent PLAYER_HP still gives 0.
    const AbilityManager::LevelDic& human = *AbilityManager::GetLevelDic(PLAY_TYPE::HUMAN);
    EXPECT_EQ(human.size(), 1u);
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::HUMAN, ABILITY::PLAYER_HP), 0);
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::HUMAN, ABILITY::AD_BONUS), 1);
}

}  // namespace
