/*
 * Checks the three steps a skin goes through: collected, mounted, and given as a reward.
 * Collecting only grants ownership, mounting needs that ownership and may change the mounted
 * weapons, and a reward collects, saves and then shows a popup. The expected ids and texts come
 * from the fixture's tables.
 */
#include "profile/skin_manager.h"

#include <gtest/gtest.h>

#include "foundation/data/records/skin_data.h"
#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;

class Skins : public ProfileTest {};

TEST_F(Skins, ANewProfileWearsTheBasicSkin) {
    EXPECT_TRUE(SkinManager::IsCollected(0));
    EXPECT_TRUE(SkinManager::IsMounted(0));
    ASSERT_NE(SkinManager::GetMountedData(), nullptr);
    EXPECT_EQ(SkinManager::GetMountedData()->_id, 0);
}

TEST_F(Skins, OnlyAnOwnedSkinNotYetWornIsMounted) {
    SkinManager::Mount(2);
    EXPECT_EQ(SkinManager::GetMountedID(), 0);
    SkinManager::Collect(2);
    SkinManager::Mount(2);
    EXPECT_EQ(SkinManager::GetMountedID(), 2);
    // Mounting skin 2 had put its Golden_AK, 4201, in the AR slot. Seeing 2104 still there after
    // the repeated Mount proves that the call stopped early.
    WeaponManager::Mount(2104);  // a weapon pass would put the bonus AK back
    SkinManager::Mount(2);
    EXPECT_EQ(WeaponManager::GetMountedID(WEAPON_DETAIL::AR), 2104);
}

TEST_F(Skins, ARewardSavesThenAnnouncesTheSkin) {
    SkinManager::SkinReward(2);
    EXPECT_TRUE(SkinManager::IsCollected(2));
    EXPECT_EQ(SkinManager::GetMountedID(), 0);  // granted, not worn
    EXPECT_EQ(UserManager::_saveCount, 1);
    EXPECT_NE(StoredText("save_v1.dat").find(R"(<skin id="2"/>)"), std::string::npos);
    OkCancelUI* popup = profiletest::TopPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_msgText->text(), "You got Richking!");
    EXPECT_EQ(popup->gameObject()->name(), "SkinRewardUI(Clone)");

    // The first popup is still open, so a count of 1 means that no other was added.
    SkinManager::SkinReward(2);  // owned: no save, no second popup
    EXPECT_EQ(UserManager::_saveCount, 1);
    EXPECT_EQ(engine::FindObjectsOfType<OkCancelUI>().size(), 1u);

    // Ownership goes by id alone, so an id that is not in kSkins can still be collected.
    SkinManager::SkinReward(99);  // no record: granted and saved, nothing shown
    EXPECT_TRUE(SkinManager::IsCollected(99));
    EXPECT_EQ(UserManager::_saveCount, 2);
    EXPECT_EQ(engine::FindObjectsOfType<OkCancelUI>().size(), 1u);
}

}  // namespace
