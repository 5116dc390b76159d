/*
 * Tests that mounting a weapon changes only the slot of its own class, and that a skin reads its
 * weapons through those slots. The fixture writes its own design tables, loads them into
 * DataManager and only then initializes WeaponManager, whose lookups return the loaded records, or
 * null when there is none.
 */
#include "profile/weapon_manager.h"

#include <gtest/gtest.h>

#include "foundation/data/data_manager.h"
#include "tests/foundation/data/design_fixture.h"

namespace {

class WeaponManagerMount : public ::testing::Test {
protected:
    void SetUp() override {
        std::string weapons = designtest::kBaseWeapons;
        // Inserted before the last closing tag so that the extra rows stay inside the root element
        // of the base table.
        weapons.insert(weapons.rfind("</weapons>"),
                       R"(<weapon id="4101" name="AK" detail="ar" get_type="food_buy" value="800"/>
                          <weapon id="4201" name="Golden_AK" detail="ar" get_type="skin_bonus" value="2"/>)");
        designtest::WriteTables(h, {{"weapon", weapons}, {"skin", R"(<root>
  <skin id="2" name="Richking" gender="male" weapon_1="Golden_AK" weapon_2="hg"><resource/><hit_sound_list/></skin>
</root>)"}});
        ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
        WeaponManager::Initialize();
    }
    testsupport::EngineHarness h;
};

TEST_F(WeaponManagerMount, MountReplacesOnlyItsOwnClass) {
    EXPECT_EQ(WeaponManager::GetMountedData(WEAPON_DETAIL::AR), nullptr);
    ASSERT_NE(WeaponManager::Mount(2104), nullptr);
    ASSERT_NE(WeaponManager::Mount(2101), nullptr);
    EXPECT_EQ(WeaponManager::GetMountedData(WEAPON_DETAIL::AR)->_id, 2104);
    EXPECT_EQ(WeaponManager::Mount(4101)->_name, "AK");
    EXPECT_EQ(WeaponManager::GetMountedData(WEAPON_DETAIL::AR)->_id, 4101);
    EXPECT_EQ(WeaponManager::GetMountedData(WEAPON_DETAIL::HG)->_id, 2101);
    // An id without a record gives null and must leave 4101 mounted rather than clear a slot.
    EXPECT_EQ(WeaponManager::Mount(777), nullptr);
    EXPECT_EQ(WeaponManager::GetMountedData(WEAPON_DETAIL::AR)->_id, 4101);
}

TEST_F(WeaponManagerMount, SkinWeaponsAreTheProfilesMountedWeapons) {
    const SkinData* rich = DataManager::GetSkinData(2);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->GetWeapon(0), nullptr);  // nothing mounted in AR yet
    WeaponManager::Mount(4201);
    WeaponManager::Mount(2101);
    EXPECT_EQ(rich->GetWeapon(0)->_name, "Golden_AK");
    // Slot 1 comes from weapon_2, which names the class hg instead of a weapon, so it gives the
    // mounted pistol 2101.
    EXPECT_EQ(rich->GetWeapon(1)->_name, "Default_Pistol");
}

}  // namespace
