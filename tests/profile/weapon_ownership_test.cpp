/*
 * Tests which weapons a profile owns and mounts: base weapons from the start, others once
 * collected, and a bonus weapon for as long as the skin that names it is worn. Mounting a skin
 * through SkinManager also changes what WeaponManager has mounted, so several tests act on the one
 * and read the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "profile/skin_manager.h"
#include "profile/weapon_manager.h"
#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;

class WeaponOwnership : public ProfileTest {};

TEST_F(WeaponOwnership, ANewProfileOwnsAndMountsTheBaseWeapons) {
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::HG), 2101);  // the first base pistol
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::MINIGUN), 2108);
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::NONE), 0);
    for (int id : {2101, 2104, 2110}) EXPECT_TRUE(WeaponManager::IsCollected(id)) << id;
    EXPECT_FALSE(WeaponManager::IsCollected(4101));
    EXPECT_FALSE(WeaponManager::IsCollected(777));  // no record
    EXPECT_TRUE(WeaponManager::IsMounted(2101));
    EXPECT_FALSE(WeaponManager::IsMounted(2110));
}

TEST_F(WeaponOwnership, BuyingAndMountingChangeOnlyTheirClass) {
    WeaponManager::Collect(4101);
    // Collecting a weapon twice must be harmless and leave it owned.
    WeaponManager::Collect(4101);
    EXPECT_TRUE(WeaponManager::IsCollected(4101));
    ASSERT_NE(WeaponManager::Mount(4101), nullptr);
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::AR), 4101);
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::HG), 2101);
    EXPECT_EQ(WeaponManager::Mount(777), nullptr);
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::AR), 4101);
    // Drops the bought 4101 for 2104, the base weapon of the class.
    EXPECT_EQ(WeaponManager::MountBase(WEAPON_DETAIL::AR)->_id, 2104);
    EXPECT_EQ(WeaponManager::MountBase(WEAPON_DETAIL::NONE), nullptr);  // no base weapon
}

TEST_F(WeaponOwnership, ABonusWeaponIsOwnedOnlyWhileItsSkinIsWorn) {
    EXPECT_FALSE(WeaponManager::IsCollected(4201));
    SkinManager::Collect(2);
    SkinManager::Mount(2);  // Richking: weapon_1 "Golden_AK", weapon_2 "hg"
    // Mounting the skin mounts its weapon too, without a separate Collect or Mount of 4201.
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::AR), 4201);
    EXPECT_TRUE(WeaponManager::IsCollected(4201));
    WeaponManager::Collect(4201);  // owned through the skin: not added
    SkinManager::Mount(20);        // not owned: nothing changes
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::AR), 4201);
    SkinManager::Collect(20);
    SkinManager::Mount(20);  // Farmer names no weapon: AR goes back to base
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::AR), 2104);
    // The Collect(4201) above left no entry behind, so ownership ended with the skin.
    EXPECT_FALSE(WeaponManager::IsCollected(4201));
}

TEST_F(WeaponOwnership, ASkinThatNamesAClassKeepsThatClassesWeapon) {
    // 2110 is a base pistol but not the first one, so an unwanted fallback to 2101 would show.
    WeaponManager::Mount(2110);
    SkinManager::Collect(2);
    SkinManager::Mount(2);
    EXPECT_EQ(WeaponManager::MountBase(WEAPON_DETAIL::HG)->_id, 2110);  // "hg" covers the class
    // With skin 2 replaced, the same call falls back to the first base pistol.
    SkinManager::Mount(0);
    EXPECT_EQ(WeaponManager::MountBase(WEAPON_DETAIL::HG)->_id, 2101);
}

TEST_F(WeaponOwnership, TheBombKindFollowsTheMountedGrenadeClassWeapon) {
    EXPECT_EQ(WeaponManager::GetBombType(), BOMB_TYPE::GRENADE);
    EXPECT_EQ(WeaponManager::GetMaxBombCount(), 3);
    // Kind and limit both follow the mounted weapon: 2601 changes grenades with a limit of 3 into
    // honey bombs with a limit of 2.
    WeaponManager::Mount(2601);
    EXPECT_EQ(WeaponManager::GetBombType(), BOMB_TYPE::HONEY);
    EXPECT_EQ(WeaponManager::GetMaxBombCount(), 2);
}

}  // namespace
