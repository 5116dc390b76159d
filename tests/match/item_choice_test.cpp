// The weighted choice of a drop's item.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/data/records/item_data.h"
#include "match/item_choice.h"
#include "tests/support/engine_harness.h"

namespace {

// Fills the four weight columns in the order zombie, special, dropbox, player, so Item("smg", 3,
// 8, 10, 6) weighs 3 in a NORMAL drop, 8 in a SPECIAL one, 10 from a DROPBOX and 6 from a PLAYER.
ItemData Item(const char* name, int zombie, int special, int dropbox, int player) {
    ItemData d;
    d._name = name;
    d._zombie = zombie;
    d._specialZombie = special;
    d._dropbox = dropbox;
    d._player = player;
    return d;
}

TEST(ItemChoice, PickIndexFollowsTheRunningTotal) {
    struct Case {
        std::vector<int> weights;
        int r;
        size_t index;
    };
    // An item wins when r lies below the running total up to and including it. Weights {3, 2, 5}
    // give totals 3, 5 and 10, so 0 to 2 picks index 0, 3 and 4 pick index 1, and 5 to 9 pick
    // index 2. An item of weight 0 adds nothing to the total and owns no roll. An empty list also
    // answers 0, so a caller must rule it out before indexing.
    const Case cases[] = {
        {{0, 0, 0}, 0, 0},  // nothing weighs: the first item
        {{0, 5, 5}, 0, 1}, {{0, 5, 5}, 4, 1}, {{0, 5, 5}, 5, 2}, {{0, 5, 5}, 9, 2},
        {{3, 2, 5}, 0, 0}, {{3, 2, 5}, 2, 0}, {{3, 2, 5}, 3, 1}, {{3, 2, 5}, 4, 1},
        {{3, 2, 5}, 5, 2}, {{3, 2, 5}, 9, 2}, {{}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemChoice::PickIndex(c.weights, c.r), c.index)
            << "r " << c.r << " over " << c.weights.size() << " weights";
}

TEST(ItemChoice, WeightsComeFromTheColumnOfTheSource) {
    const ItemData smg = Item("smg", 3, 8, 10, 6);
    const ItemData food = Item("food_zombie", 20, 0, 0, 4);
    const ItemData broken = Item("heal", -5, 1, 1, 1);
    // The null entry and the negative weight both count as 0 but keep their places, so an index
    // into the weights is also an index into the items.
    const std::vector<const ItemData*> items = {&smg, &food, nullptr, &broken};
    struct Case {
        DROP_TYPE type;
        int bonus;
        std::vector<int> weights;
    };
    const Case cases[] = {
        {DROP_TYPE::NORMAL, 0, {3, 20, 0, 0}},
        {DROP_TYPE::SPECIAL, 0, {8, 0, 0, 1}},
        {DROP_TYPE::DROPBOX, 0, {10, 0, 0, 1}},
        {DROP_TYPE::PLAYER, 0, {6, 4, 0, 1}},
        // The killer's bonus raises only the food.
        {DROP_TYPE::NORMAL, 15, {3, 35, 0, 0}},
        {DROP_TYPE::SPECIAL, 15, {8, 15, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemChoice::Weights(items, c.type, c.bonus), c.weights)
            << "type " << static_cast<int>(c.type) << " bonus " << c.bonus;
}

class ItemDraw : public ::testing::Test {
protected:
    testsupport::EngineHarness harness;

    // How often each of three items is chosen in n drops of `type`.
    std::array<int, 3> Tally(const std::vector<const ItemData*>& items, DROP_TYPE type, int n) {
        // The counts are indexed by position in items, so a list may hold at most three entries.
        // Draws are matched by address, and a null draw is counted nowhere.
        std::array<int, 3> seen{};
        for (int i = 0; i < n; ++i) {
            const ItemData* got = ItemChoice::GetRandomItem(items, type, 0);
            for (size_t k = 0; k < items.size(); ++k)
                if (got == items[k]) ++seen[k];
        }
        return seen;
    }
};

TEST_F(ItemDraw, ZeroWeightsNeverWinAndEqualWeightsSplitEvenly) {
    const ItemData a = Item("a", 0, 0, 0, 0), b = Item("b", 5, 0, 0, 0), c = Item("c", 5, 0, 0, 0);
    const std::array<int, 3> seen = Tally({&a, &b, &c}, DROP_TYPE::NORMAL, 4000);
    EXPECT_EQ(seen[0], 0);
    // With 4000 draws at one half, the standard deviation is about 32, so a margin of 150 rarely
    // fails by chance.
    EXPECT_NEAR(seen[1], 2000, 150);
    EXPECT_NEAR(seen[2], 2000, 150);
}

TEST_F(ItemDraw, OrdinaryWeightsDrawInProportion) {
    const ItemData a = Item("a", 1, 0, 0, 0), b = Item("b", 3, 0, 0, 0), c = Item("c", 6, 0, 0, 0);
    const std::array<int, 3> seen = Tally({&a, &b, &c}, DROP_TYPE::NORMAL, 10000);
    EXPECT_NEAR(seen[0], 1000, 150);
    EXPECT_NEAR(seen[1], 3000, 250);
    EXPECT_NEAR(seen[2], 6000, 250);
}

TEST_F(ItemDraw, AllZeroUnweighedSourcesAndEmptyListsTakeTheFirstOrNothing) {
    // The other columns are filled on purpose: a TREASURE or CHICKENBOX drop that read one of them
    // would let b or c win some of the 200 draws.
    const ItemData a = Item("a", 0, 9, 0, 0), b = Item("b", 0, 9, 9, 9), c = Item("c", 0, 9, 9, 9);
    const std::vector<const ItemData*> items = {&a, &b, &c};
    EXPECT_EQ(Tally(items, DROP_TYPE::NORMAL, 200)[0], 200);
    for (DROP_TYPE t : {DROP_TYPE::TREASURE, DROP_TYPE::CHICKENBOX})
        EXPECT_EQ(Tally(items, t, 200)[0], 200) << static_cast<int>(t);
    EXPECT_EQ(ItemChoice::GetRandomItem({}, DROP_TYPE::DROPBOX, 0), nullptr);
}

}  // namespace
