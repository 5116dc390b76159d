// Item boxes as plain rules: records and counts by kind, what taking gives,
// when a box is taken on contact or offered, and the master's single grant.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/data/records/item_data.h"
#include "foundation/data/records/weapon_data.h"
#include "tests/support/engine_harness.h"
#include "world/item_box_rules.h"

namespace {

using Effect = ItemBoxRules::Effect;
using K = ITEMBOX_TYPE;

ItemData Record(int min, int max) {
    ItemData d;
    d._min = min;
    d._max = max;
    return d;
}

// One table drives six lookups, so a new kind needs a row here that states its answer to each of
// them. The last three rows pin the fallback: NULL_, 23 and -1 must give an empty record name,
// Effect::NONE, WEAPON_DETAIL::NONE and an empty slot, so a kind cast from an unlisted number
// still has a defined answer.
TEST(ItemBoxRules, KindsRecordsEffectsAndSlots) {
    struct Row {
        K kind;
        const char* record;
        Effect effect;
        WEAPON_DETAIL weaponClass;
        // Empty for weapons, coins, chicken and the fallback rows; an empty optional keeps "no
        // slot" apart from a real INVENTORY value.
        std::optional<INVENTORY> slot;
        bool special;
    };
    const Row rows[] = {
        {K::SMG, "smg", Effect::WEAPON, WEAPON_DETAIL::SMG, {}, false},
        {K::AR, "ar", Effect::WEAPON, WEAPON_DETAIL::AR, {}, false},
        {K::SG, "sg", Effect::WEAPON, WEAPON_DETAIL::SG, {}, false},
        {K::SR, "sr", Effect::WEAPON, WEAPON_DETAIL::SR, {}, false},
        {K::RPG, "rpg", Effect::WEAPON, WEAPON_DETAIL::RPG, {}, true},
        {K::MINIGUN, "minigun", Effect::WEAPON, WEAPON_DETAIL::MINIGUN, {}, true},
        {K::PAN, "pan", Effect::EQUIPMENT, WEAPON_DETAIL::NONE, INVENTORY::PAN, false},
        {K::HELMET, "helmet", Effect::EQUIPMENT, WEAPON_DETAIL::NONE, INVENTORY::HELMET, false},
        {K::SHOES, "shoes", Effect::EQUIPMENT, WEAPON_DETAIL::NONE, INVENTORY::SHOES, false},
        {K::SCOPE, "scope", Effect::EQUIPMENT, WEAPON_DETAIL::NONE, INVENTORY::SCOPE, false},
        {K::ARMOR, "armor", Effect::EQUIPMENT, WEAPON_DETAIL::NONE, INVENTORY::ARMOR, false},
        {K::HEAL, "heal", Effect::CONSUMABLE, WEAPON_DETAIL::NONE, INVENTORY::HEAL, false},
        {K::DRINK, "drink", Effect::CONSUMABLE, WEAPON_DETAIL::NONE, INVENTORY::DRINK, false},
        {K::BANDAGE, "bandage", Effect::CONSUMABLE, WEAPON_DETAIL::NONE, INVENTORY::BANDAGE, false},
        {K::BOMB, "bomb", Effect::CONSUMABLE, WEAPON_DETAIL::NONE, INVENTORY::BOMB, false},
        {K::FOOD_ZOMBIE, "food_zombie", Effect::COINS, WEAPON_DETAIL::NONE, {}, false},
        {K::FOOD_PLAYER, "food_player", Effect::COINS, WEAPON_DETAIL::NONE, {}, false},
        {K::FOOD_SPECIAL, "food_special", Effect::COINS, WEAPON_DETAIL::NONE, {}, false},
        {K::FOOD_DROPBOX, "food_dropbox", Effect::COINS, WEAPON_DETAIL::NONE, {}, false},
        {K::FOOD_TREASURE, "food_treasure", Effect::COINS, WEAPON_DETAIL::NONE, {}, false},
        {K::FOOD_FAKE, "food_fake", Effect::COINS, WEAPON_DETAIL::NONE, {}, false},
        {K::CHICKEN, "chicken", Effect::CHICKEN, WEAPON_DETAIL::NONE, {}, false},
        {K::NULL_, "", Effect::NONE, WEAPON_DETAIL::NONE, {}, false},
        {static_cast<K>(23), "", Effect::NONE, WEAPON_DETAIL::NONE, {}, false},
        {static_cast<K>(-1), "", Effect::NONE, WEAPON_DETAIL::NONE, {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.kind));
        EXPECT_EQ(ItemBoxRules::RecordName(r.kind), r.record);
        EXPECT_EQ(ItemBoxRules::EffectOf(r.kind), r.effect);
        // The table has no column for this because the answer follows from the effect: RPG has
        // Effect::WEAPON, so true is expected, and PAN has Effect::EQUIPMENT, so false.
        EXPECT_EQ(ItemBoxRules::IsWeapon(r.kind), r.effect == Effect::WEAPON);
        EXPECT_EQ(ItemBoxRules::IsSpecial(r.kind), r.special);
        EXPECT_EQ(ItemBoxRules::WeaponClass(r.kind), r.weaponClass);
        EXPECT_EQ(ItemBoxRules::Slot(r.kind), r.slot);
    }
}

TEST(ItemBoxRules, CountsByKind) {
    testsupport::EngineHarness h;
    WeaponData smg;
    smg._bulletNum = 30;
    const ItemData one = Record(1, 1), coins = Record(50, 100), bandages = Record(2, 4);
    struct Row {
        const char* what;
        K kind;
        const ItemData* record;
        const WeaponData* mounted;
        // Empty means no count was carried over, so it comes from the mounted weapon or the
        // record. A set value wins over both: with 30 bullets mounted and 7 carried, the row
        // expects 7.
        std::optional<int> carried;
        int low, high;
    };
    // Some rows set two sources against each other. SR has a record of 1 to 1 but no mounted
    // weapon and must give 0, so the record's range does not stand in for missing bullets.
    // FOOD_FAKE carries 3 against a range of 50 to 100 and must give 3, so a carried count is not
    // clamped to the record.
    const Row rows[] = {
        {"weapon: the mounted weapon's bullets", K::SMG, &one, &smg, {}, 30, 30},
        {"weapon without a mounted one", K::SR, &one, nullptr, {}, 0, 0},
        {"dropped weapon: the dropper's bullets", K::SMG, &one, &smg, 7, 7, 7},
        {"equipment with min = max", K::HELMET, &one, nullptr, {}, 1, 1},
        {"consumable drawn from min to max", K::BANDAGE, &bandages, nullptr, {}, 2, 4},
        {"coins drawn from min to max", K::FOOD_DROPBOX, &coins, nullptr, {}, 50, 100},
        {"carried count replaces the draw", K::FOOD_FAKE, &coins, nullptr, 3, 3, 3},
        {"no record", K::HEAL, nullptr, nullptr, {}, 0, 0},
        {"no kind", K::NULL_, &coins, nullptr, {}, 0, 0},
    };
    for (const Row& r : rows) {
        // A ranged count is drawn, so one call could land inside the bounds by luck; repeating it
        // gives a stray value more chances to show.
        for (int i = 0; i < 50; ++i) {
            const int n = ItemBoxRules::CountAtCreation(r.kind, r.record, r.mounted, r.carried);
            EXPECT_GE(n, r.low) << r.what;
            EXPECT_LE(n, r.high) << r.what;
        }
    }
    // Both ends of a range come out.
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(ItemBoxRules::CountAtCreation(K::BANDAGE, &bandages, nullptr, {}));
    // Comparing the whole set catches a mistake at either end: a draw that leaves out the maximum
    // lacks 4, and one that runs past it adds 5.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST(ItemBoxRules, TakenOnContactOrOffered) {
    using T = ItemBoxRules::Taker;
    // Each taker starts from the defaults and changes just the fields its case needs, so
    // zombieForm, zombieMatch and inactive have an empty main slot too.
    T empty;  // an empty main slot
    T holdsSr;
    holdsSr.mainWeaponEmpty = false;
    holdsSr.mainWeaponClass = WEAPON_DETAIL::SR;
    T zombieForm;
    zombieForm.zombieForm = true;
    T zombieMatch;
    zombieMatch.zombiePlayTypeMatch = true;
    zombieMatch.zombiePlayType = true;
    T inactive;
    inactive.active = false;
    T nobody;
    nobody.exists = false;
    struct Row {
        const char* what;
        K kind;
        T taker;
        bool auto_, offered;
    };
    // No row expects both answers: a box is taken at once, offered, or neither. The zombieForm row
    // with AR shows which rule wins: its empty main slot would mean a pickup on contact, as in the
    // first row, but the form turns that into an offer.
    const Row rows[] = {
        {"empty slot takes any weapon", K::SMG, empty, true, false},
        {"empty slot takes a special weapon", K::MINIGUN, empty, true, false},
        {"same class tops up", K::SR, holdsSr, true, false},
        {"other class is offered", K::SMG, holdsSr, false, true},
        {"equipment always", K::ARMOR, holdsSr, true, false},
        {"coins always", K::FOOD_ZOMBIE, holdsSr, true, false},
        {"chicken always", K::CHICKEN, holdsSr, true, false},
        {"zombie form leaves coins", K::FOOD_PLAYER, zombieForm, false, false},
        {"zombie form: a weapon is only offered", K::AR, zombieForm, false, true},
        {"zombie match: nothing on contact, nothing offered", K::AR, zombieMatch, false, false},
        {"zombie match coins", K::FOOD_ZOMBIE, zombieMatch, false, false},
        {"inactive player", K::HEAL, inactive, false, false},
        {"no local player", K::SMG, nobody, false, false},
        {"no kind", K::NULL_, empty, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ItemBoxRules::AutoPickUp(r.kind, r.taker), r.auto_) << r.what;
        EXPECT_EQ(ItemBoxRules::Offered(r.kind, r.taker), r.offered) << r.what;
    }
}

TEST(ItemBoxClaim, GrantedToTheFirstAskerOnly) {
    ItemBoxClaim claim;
    EXPECT_FALSE(claim.Granted());
    EXPECT_TRUE(claim.Grant(3));
    // The calls build on one another, so their order matters. This refusal must also leave the
    // stored winner alone: if it overwrote 3 with 2, the repeated request and the GrantedTo check
    // below would both fail.
    EXPECT_FALSE(claim.Grant(2));
    EXPECT_TRUE(claim.Grant(3));  // a repeated request of the winner
    EXPECT_EQ(claim.GrantedTo(), 3);
}

}  // namespace
