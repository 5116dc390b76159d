#include "combat/inventory_rules.h"

#include <gtest/gtest.h>

namespace {

using K = INVENTORY;

TEST(InventoryRules, Caps) {
    struct Case {
        K kind;
        int held, add, maxBomb, want;
    };
    const Case cases[] = {
        {K::HELMET, 4, 3, 0, 5},    {K::PAN, 0, 9, 0, 5},    {K::HEAL, 2, 2, 0, 3},
        {K::BANDAGE, 10, 1, 0, 10}, {K::DRINK, 5, 1, 0, 5},  {K::DRINK, 2, 1, 0, 3},
        {K::BOMB, 0, 3, 0, 0},  // no grenade weapon mounted
        {K::BOMB, 1, 3, 2, 2},      {K::SCOPE, 3, -1, 0, 2},
    };
    for (const Case& c : cases) {
        InventoryRules::Inventory inv;
        if (c.held) inv[c.kind] = c.held;
        InventoryRules::Add(inv, c.kind, c.add, c.maxBomb);
        EXPECT_EQ(InventoryRules::Count(inv, c.kind), c.want)
            << static_cast<int>(c.kind) << ": " << c.held << " + " << c.add;
    }
    EXPECT_EQ(InventoryRules::Count({}, K::HEAL), 0);
}

TEST(InventoryRules, HealingAmounts) {
    // Heal pack: up to max x limit, at most max x value; at or above the limit nothing.
    EXPECT_FLOAT_EQ(InventoryRules::HealPackAmount(40, 100, 0.3f, 0.8f), 30);
    EXPECT_FLOAT_EQ(InventoryRules::HealPackAmount(70, 100, 0.3f, 0.8f), 10);
    EXPECT_EQ(InventoryRules::HealPackAmount(80, 100, 0.3f, 0.8f), 0);
    EXPECT_EQ(InventoryRules::HealPackAmount(90, 100, 0.3f, 0.8f), 0);
    // Drink: capped at 100.
    EXPECT_FLOAT_EQ(InventoryRules::DrinkBoost(90, 0.3f, 0), 100);
    EXPECT_FLOAT_EQ(InventoryRules::DrinkBoost(20, 0.3f, 5), 55);
    // Bandage preview.
    struct Case {
        float hp, rate, limit, bonus, mastery, want;
    };
    const Case cases[] = {
        {80, 0.3f, 1, 0, 0, 20},     // to the maximum
        {50, 0.3f, 0.6f, 0, 0, 10},  // to the limit
        {20, 0.3f, 1, 0, 0, 30},
        {20, 0.3f, 1, 5, 4, 39},  // bonus and mastery add
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(InventoryRules::HpRecovery(c.hp, 100, c.rate, c.limit, c.bonus, c.mastery),
                        c.want)
            << c.hp << " limit " << c.limit;
    EXPECT_EQ(InventoryRules::HpRecoveryRate(50, 0, 10, 0), 0);
    EXPECT_EQ(InventoryRules::HpRecoveryRate(50, -10, 10, 0), 0);
    EXPECT_EQ(InventoryRules::HpRecoveryRate(50, 100, 0, 0), 0);
    EXPECT_FLOAT_EQ(InventoryRules::HpRecoveryRate(50, 100, 10, 5), 0.65f);
    EXPECT_EQ(InventoryRules::HpRecoveryRate(90, 100, 10, 5), 1);
}

TEST(InventoryRules, BandageTicks) {
    // 5 HP to restore at 3 a tick of 1 s: 3, then 2, then done.
    InventoryRules::Ticking b{.left = 5};
    std::vector<float> heals;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        float h = InventoryRules::BandageStep(b, 1.0f, 3.0f, 1.0f / 60.0f);
        if (h > 0) heals.push_back(h);
    }
    ASSERT_EQ(heals.size(), 2u);
    EXPECT_FLOAT_EQ(heals[0], 3);
    EXPECT_FLOAT_EQ(heals[1], 2);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.timer, 0);

    // A tick of 0 would heal without end: it never heals.
    InventoryRules::Ticking stuck{.left = 5};
    EXPECT_EQ(InventoryRules::BandageStep(stuck, 0.0f, 3.0f, 1.0f), 0.0f);
    InventoryRules::Ticking boost{.left = 2};
    EXPECT_EQ(InventoryRules::BoostStep(boost, 0.0f, 3.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(boost.left, 1.5f);  // the boost still runs down
}

TEST(InventoryRules, BoostTicksIncludeTheLastFrame) {
    // A boost of 2 s healing every 1 s: the tick reached in the frame the
    // boost runs out still heals, and the timer restarts for the next boost.
    InventoryRules::Ticking boost{.left = 2.0f};
    float healed = 0;
    int ticks = 0;
    for (int frame = 0; frame < 10; ++frame) {
        float h = InventoryRules::BoostStep(boost, 1.0f, 4.0f, 0.5f);
        healed += h;
        ticks += h > 0;
    }
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(healed, 8);
    EXPECT_EQ(boost.left, 0);
    EXPECT_EQ(boost.timer, 0);
}

}  // namespace
