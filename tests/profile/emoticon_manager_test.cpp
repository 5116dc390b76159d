/*
 * Checks which emoticons a profile owns and which it wears. Worn ones sit in a list of up to four
 * slots where the position matters and -1 marks an emptied slot. Collecting and mounting are
 * separate steps, and the shop badge depends on ownership and on the food at hand.
 */
#include "profile/emoticon_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;
using Slots = std::vector<int>;

class Emoticons : public ProfileTest {};

TEST_F(Emoticons, ANewProfileOwnsAndWearsTheDefaultOnes) {
    EXPECT_TRUE(EmoticonManager::IsCollected(1) && EmoticonManager::IsCollected(3));
    EXPECT_FALSE(EmoticonManager::IsCollected(10));
    EXPECT_EQ(EmoticonManager::GetMaxSlot(), 4);
    EXPECT_EQ(EmoticonManager::GetMountedList(), (Slots{1, 2, 3}));
}

TEST_F(Emoticons, MountingFillsTheFirstEmptySlot) {
    EXPECT_TRUE(EmoticonManager::Mount(10));  // past the end of the list
    EXPECT_EQ(EmoticonManager::GetMountedList(), (Slots{1, 2, 3, 10}));
    EXPECT_FALSE(EmoticonManager::Mount(11));  // all four taken
    EmoticonManager::Unmount(2);
    EmoticonManager::Unmount(99);  // not mounted: nothing
    // Unmounting writes -1 in place instead of closing the gap, so 3 and 10 keep their slots and
    // 11 then lands at index 1.
    EXPECT_EQ(EmoticonManager::GetMountedList(), (Slots{1, -1, 3, 10}));
    EXPECT_EQ(EmoticonManager::FindSlot(2), -1);
    EXPECT_TRUE(EmoticonManager::Mount(11));
    EXPECT_EQ(EmoticonManager::FindSlot(11), 1);
    EXPECT_TRUE(EmoticonManager::IsMounted(11));

    // Valid slots are 0 to 3. Both calls fall outside and must change nothing.
    EmoticonManager::Mount(5, 12);
    EmoticonManager::Mount(-1, 12);
    EXPECT_EQ(EmoticonManager::GetMountedList(), (Slots{1, 11, 3, 10}));
    Slots copy = EmoticonManager::GetMountedList();
    copy[0] = 77;
    EXPECT_EQ(EmoticonManager::GetMountedList()[0], 1);
}

TEST_F(Emoticons, ASlotPastTheListEndExtendsItWithEmptySlots) {
    EmoticonManager::Unmount(3);
    // The list has three entries, so writing index 3 makes it longer, while the slot emptied at
    // index 2 stays empty.
    EmoticonManager::Mount(3, 12);
    EXPECT_EQ(EmoticonManager::GetMountedList(), (Slots{1, 2, -1, 12}));
}

TEST_F(Emoticons, CollectAndTheShopBadge) {
    // Already owned from the start, so Collect reports false.
    EXPECT_FALSE(EmoticonManager::Collect(1));
    EXPECT_TRUE(EmoticonManager::Collect(10));
    EXPECT_TRUE(EmoticonManager::IsCollected(10));
    UserManager::SetFood(100);
    EXPECT_FALSE(EmoticonManager::CheckNoti());  // 10 owned, 11 costs 101
    // Having exactly the price is enough for the badge.
    UserManager::SetFood(101);
    EXPECT_TRUE(EmoticonManager::CheckNoti());
}

}  // namespace
