#include "combat/weapon_slots.h"

#include <gtest/gtest.h>

#include "foundation/data/records/weapon_data.h"

namespace {

WeaponData Record(int id, const char* name, WEAPON_DETAIL detail, int bulletNum = 30) {
    WeaponData w;
    w._id = id;
    w._name = name;
    w._detail = detail;
    w._bulletNum = bulletNum;
    return w;
}

class WeaponSlotsTest : public ::testing::Test {
protected:
    WeaponData pistol = Record(2101, "Default_Pistol", WEAPON_DETAIL::HG, 999);
    WeaponData rifle = Record(2401, "Ranger", WEAPON_DETAIL::AR, 30);
    WeaponData smg = Record(2201, "Hornet", WEAPON_DETAIL::SMG, 40);
    WeaponData chicken = Record(2901, "Chicken", WEAPON_DETAIL::NONE, 1);
    WeaponData hand = Record(2902, "ZombieHand", WEAPON_DETAIL::NONE, 1);
    WeaponSlots slots;
};

TEST_F(WeaponSlotsTest, WritingAndEmptying) {
    EXPECT_EQ(slots.Get(0), nullptr);
    slots.SetWeapon(0, nullptr, 5);
    slots.SetWeapon(2, &rifle, 5);
    slots.SetWeapon(-1, &rifle, 5);
    EXPECT_EQ(slots.Get(0), nullptr);
    EXPECT_EQ(slots.Get(2), nullptr);

    slots.SetWeapon(1, &rifle, 30);
    slots.Get(1)->_shotDelay = 0.4f;
    slots.SetWeapon(1, &smg, 12);  // a rewrite clears the cooldown
    EXPECT_EQ(slots.DataOf(1), &smg);
    EXPECT_EQ(slots.Get(1)->_ammo, 12);
    EXPECT_EQ(slots.Get(1)->_shotDelay, 0.0f);

    ASSERT_NE(slots.Mount(1), nullptr);
    slots.RemoveWeapon(1);
    ASSERT_NE(slots.Get(1), nullptr);  // the slot stays, empty
    EXPECT_EQ(slots.DataOf(1), nullptr);
    EXPECT_EQ(slots.Mounted(), 1);  // and the hand does not move
    EXPECT_EQ(slots.Mount(1), nullptr);
}

TEST_F(WeaponSlotsTest, TheChickenNeverTakesTheHand) {
    slots.SetWeapon(0, &pistol, 999);
    slots.SetWeapon(1, &chicken, 1);
    EXPECT_EQ(slots.Mount(1), &chicken);
    EXPECT_EQ(slots.Mounted(), 0);
}

TEST_F(WeaponSlotsTest, MirrorOfARemoteMount) {
    struct Case {
        const WeaponData* record;
        bool written;
        int slot;
        int mounted;
    };
    const Case cases[] = {
        {&rifle, true, 1, 1},  {&pistol, true, 0, 0},   {&chicken, true, 1, 0},
        {&hand, false, -1, 0}, {nullptr, false, -1, 0},
    };
    for (const Case& c : cases) {
        WeaponSlots s;
        EXPECT_EQ(s.Mirror(c.record), c.written);
        EXPECT_EQ(s.Mounted(), c.mounted);
        if (c.slot >= 0) {
            EXPECT_EQ(s.DataOf(c.slot), c.record);
            EXPECT_EQ(s.Get(c.slot)->_ammo, 0);  // only the owner counts rounds
        }
    }
}

TEST_F(WeaponSlotsTest, PickingUp) {
    slots.SetWeapon(0, &pistol, 999);
    // Nothing held in slot 1: nothing to drop, the weapon keeps its 200 rounds.
    WeaponSlots::Pickup p = slots.PickupWeapon(&rifle, 200);
    EXPECT_FALSE(p.addedToHeld);
    EXPECT_EQ(p.dropped, nullptr);
    EXPECT_EQ(slots.Get(1)->_ammo, 200);

    // The same record again: the rounds join and stop at five magazines.
    slots.Get(1)->_ammo = 140;
    p = slots.PickupWeapon(&rifle, 30);
    EXPECT_TRUE(p.addedToHeld);
    EXPECT_EQ(slots.Get(1)->_ammo, 150);

    // A different weapon: the held one is dropped with what it had left.
    slots.Get(1)->_ammo = 17;
    p = slots.PickupWeapon(&smg, 40);
    EXPECT_EQ(p.dropped, &rifle);
    EXPECT_EQ(p.droppedAmmo, 17);
    EXPECT_EQ(slots.DataOf(1), &smg);
    EXPECT_EQ(slots.Get(1)->_ammo, 40);

    // A second copy of the handgun in slot 0 only adds rounds there.
    p = slots.PickupWeapon(&pistol, 5000);
    EXPECT_TRUE(p.addedToHeld);
    EXPECT_EQ(slots.Get(0)->_ammo, 999 * 5);
    EXPECT_EQ(slots.DataOf(1), &smg);

    p = slots.PickupWeapon(nullptr, 5);
    EXPECT_FALSE(p.addedToHeld);
    EXPECT_EQ(slots.DataOf(1), &smg);
}

TEST_F(WeaponSlotsTest, ShotsAndCooldown) {
    EXPECT_FALSE(slots.SpendShot(0.5f, false));  // nothing in hand
    slots.SetWeapon(0, &pistol, 999);
    slots.SetWeapon(1, &rifle, 2);
    slots.Mount(1);
    ASSERT_TRUE(slots.SpendShot(0.5f, false));
    EXPECT_EQ(slots.Get(1)->_ammo, 1);
    EXPECT_FLOAT_EQ(slots.Get(1)->_shotDelay, 0.5f);
    EXPECT_FALSE(slots.MainRunDry());
    slots.SpendShot(0.5f, true);  // unlimited: nothing spent
    EXPECT_EQ(slots.Get(1)->_ammo, 1);
    slots.SpendShot(0.5f, false);
    EXPECT_TRUE(slots.MainRunDry());
    slots.SpendShot(0.5f, false);
    EXPECT_EQ(slots.Get(1)->_ammo, 0);  // never below 0

    // Both slots count down, the one not in hand too, and stop at 0.
    slots.Get(0)->_shotDelay = 0.1f;
    slots.Cooldown(0.3f);
    EXPECT_FLOAT_EQ(slots.Get(1)->_shotDelay, 0.2f);
    EXPECT_EQ(slots.Get(0)->_shotDelay, 0.0f);
    slots.Cooldown(1.0f);
    EXPECT_EQ(slots.Get(1)->_shotDelay, 0.0f);
    // The handgun in hand never counts as a dry main weapon.
    slots.Mount(0);
    slots.Get(0)->_ammo = 0;
    EXPECT_FALSE(slots.MainRunDry());
}

}  // namespace
