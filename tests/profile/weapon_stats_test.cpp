/*
 * Tests how a weapon's stats are worked out and shown. A value starts from the weapon's record,
 * and three flags add, in this order, the class upgrade, the ability bonus and the bonus of the
 * worn skin. On top of that come the value shown to the player, the bar length as a share of a
 * maximum, and the colour of a comparison. Upgrades, abilities and skins are profile state, so
 * each test sets them through their managers before it reads a value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/data/data_manager.h"
#include "profile/ability_manager.h"
#include "profile/skin_manager.h"
#include "profile/weapon_manager.h"
#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;
using WD = WEAPON_DETAIL;
using WV = WEAPON_VALUE;

class WeaponStats : public ProfileTest {
protected:
    // Sets the power maximum to 100, which the bar tests below rely on: a power of 10 is then a
    // tenth of the maximum.
    std::string Etc() override {
        return designtest::EtcWith(R"(<etc name="max_weapon_power" val_1="100"/>)");
    }
    static const WeaponData* W(int id) { return DataManager::GetWeaponData(id); }
    // Collects first, because mounting a skin that is not owned changes nothing.
    static void Wear(int skin) {
        SkinManager::Collect(skin);
        SkinManager::Mount(skin);
    }
};

TEST_F(WeaponStats, ANewProfileHasNoUpgrades) {
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WD::AR, WV::POWER), 0);
    EXPECT_FLOAT_EQ(WeaponManager::GetUpgradeValue(WD::AR, WV::POWER), 0.0f);
    const WeaponUpgradeData* row = DataManager::GetWeaponUpgradeData(WD::AR, WV::POWER);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(WeaponManager::GetUpgradeCost(WD::AR, WV::POWER), row->GetCost(0));
    // The optional last argument asks for the price at a given level; without it the current level
    // counts, which is 0 here.
    EXPECT_EQ(WeaponManager::GetUpgradeCost(WD::AR, WV::POWER, 3), row->GetCost(3));
    EXPECT_FALSE(WeaponManager::IsFullUpgrade(WD::AR, WV::POWER));
    EXPECT_TRUE(WeaponManager::IsFullUpgrade(WD::SR, WV::POWER));  // no row
    EXPECT_FALSE(WeaponManager::IsUpgradeReady(WD::AR, false));    // readers make no records
}

TEST_F(WeaponStats, AnUpgradeCountsForEveryWeaponOfItsClass) {
    WeaponManager::SetUpgradeLevel(WD::AR, WV::POWER, 1);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2104), WV::POWER, true, false, false),
                    14.0f);  // 12 + 2
    // The upgrade belongs to the class, so 4101 gains the same 2 as 2104: 15 + 2 = 17. The pistol
    // 2101 is of another class and stays at 10.
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(4101), WV::POWER, true, false, false), 17.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(4101), WV::POWER, false, false, false), 15.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2101), WV::POWER, true, false, false), 10.0f);
    // A TIME upgrade shortens the delay: 0.5 with an upgrade value of 10 is 0.4.
    WeaponManager::SetUpgradeLevel(WD::AR, WV::TIME, 1);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(WD::AR, WV::TIME, true, false, false), 0.4f);
    WeaponManager::SetUpgradeLevel(WD::AR, WV::POWER, 10);
    EXPECT_TRUE(WeaponManager::IsFullUpgrade(WD::AR, WV::POWER));
    // A null weapon or the NONE stat gives 0 even with every bonus switched on.
    EXPECT_EQ(WeaponManager::GetValue(nullptr, WV::POWER, true, true, true), 0.0f);
    EXPECT_EQ(WeaponManager::GetValue(W(2104), WV::NONE, true, true, true), 0.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2106), WV::RANGE, false, false, false), 4.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2106), WV::AMMO, false, false, false), 3.0f);
}

TEST_F(WeaponStats, AbilityAndSkinBonuses) {
    AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::HEADSHOT_DAMAG);
    // One ability level raises the headshot value from 2.0 to 2.1, and only when the second flag
    // is set.
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2101), WV::HEADSHOT_POWER, false, true, false), 2.1f);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2101), WV::HEADSHOT_POWER, false, false, false),
                    2.0f);

    Wear(29);  // Goody: +5 power on every weapon
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2101), WV::POWER, false, false, true), 15.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2106), WV::POWER, false, false, true), 55.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2101), WV::POWER, false, false, false), 10.0f);
    Wear(4);  // Spike: +7 power on the weapon named "Grenade" only
    // The new skin replaces the old one, so the bonuses do not add up: 50 + 7 = 57, not 62. Weapon
    // 2601 gets nothing, as the bonus goes by weapon name.
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2106), WV::POWER, false, false, true), 57.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetValue(W(2601), WV::POWER, false, false, true), 5.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetSkinValue(nullptr, W(2106), WV::POWER), 0.0f);
}

TEST_F(WeaponStats, TheShownPowerIsOneWholeShot) {
    // For a shotgun the shown power sums the pellets of one shot. The two extra pellets below add
    // 20, so each is worth 10 and the plain shot has six.
    EXPECT_FLOAT_EQ(WeaponManager::GetViewValue(W(2103), WV::POWER, false, false, false), 60.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetViewValue(W(2106), WV::POWER, false, false, false), 50.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetViewValue(W(2103), WV::TIME, false, false, false), 0.8f);
    Wear(20);  // Farmer: two more pellets for shotguns
    // The pellets count although the skin flag is false. This overload takes a class instead of a
    // weapon record.
    EXPECT_FLOAT_EQ(WeaponManager::GetViewValue(WD::SG, WV::POWER, false, false, false), 80.0f);
}

TEST_F(WeaponStats, BarsAndComparisonColours) {
    EXPECT_FLOAT_EQ(WeaponManager::GetMax(WV::POWER), 100.0f);  // from the tuning table
    EXPECT_FLOAT_EQ(WeaponManager::GetMax(WV::TIME), 600.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetMax(WV::NONE), 0.0f);
    // A delay is measured as shots per minute, so a shorter one fills more of the bar: 60 / 0.1 =
    // 600, the maximum.
    EXPECT_FLOAT_EQ(WeaponManager::GetRate(WV::TIME, 0.1f, 600.0f), 1.0f);
    // The bar grows with the square root of the share, which keeps small values visible: 25 / 100
    // = 0.25, and its root is 0.5.
    EXPECT_FLOAT_EQ(WeaponManager::GetRate(WV::POWER, 25.0f, 100.0f), 0.5f);
    // The root of 400 / 100 would be 2, so the result is capped at 1.
    EXPECT_FLOAT_EQ(WeaponManager::GetRate(WV::POWER, 400.0f, 100.0f), 1.0f);
    // A zero maximum and a negative value both give an empty bar, not an infinity or a NaN.
    EXPECT_FLOAT_EQ(WeaponManager::GetRate(WV::POWER, 25.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetRate(WV::POWER, -4.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetRate(WV::NONE, 25.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(WeaponManager::GetRate(W(2101), WV::POWER, false, false, false),
                    std::sqrt(0.1f));

    // The first value is judged against the second. For TIME the smaller one is better, so the
    // same pair gives opposite colours for TIME and POWER.
    EXPECT_EQ(WeaponManager::GetValueColor(0.2f, 0.3f, WV::TIME), WeaponManager::VALUE_HIGH_COLOR);
    EXPECT_EQ(WeaponManager::GetValueColor(0.2f, 0.3f, WV::POWER), WeaponManager::VALUE_LOW_COLOR);
    EXPECT_EQ(WeaponManager::GetValueColor(0.3f, 0.3f, WV::POWER),
              WeaponManager::VALUE_NORMAL_COLOR);
    // Comparisons with NaN are false, so neither better nor worse applies and the colour stays
    // normal.
    EXPECT_EQ(WeaponManager::GetValueColor(std::nanf(""), 0.3f, WV::POWER),
              WeaponManager::VALUE_NORMAL_COLOR);
    EXPECT_EQ(WeaponManager::GetValueColor(0.2f, 0.3f, WV::NONE),
              WeaponManager::VALUE_NORMAL_COLOR);
    // Without bonuses this compares 15 with 12.
    EXPECT_EQ(WeaponManager::GetValueColor(W(4101), W(2104), WV::POWER, false, false, false),
              WeaponManager::VALUE_HIGH_COLOR);
}

}  // namespace
