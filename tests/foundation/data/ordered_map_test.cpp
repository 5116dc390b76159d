/*
 * Checks OrderedMap through insertion, lookup, reserving, copying and clearing. Each test keeps
 * its own map and, where order matters, a vector filled in step with the insertions or written out
 * by hand. A helper walks the map into a second vector, so one comparison shows a lost, repeated
 * or misplaced key. The tests share no state and may run in any order.
 */
#include "foundation/data/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/types/design_enums.h"

namespace {

template <typename K, typename V>
std::vector<K> Keys(const OrderedMap<K, V>& map) {
    std::vector<K> keys;
    for (const auto& entry : map) keys.push_back(entry.key);
    return keys;
}

TEST(OrderedMap, KeepsFirstInsertionOrderAndValuesInPlaceWhileItGrows) {
    OrderedMap<int32_t, std::string> map;
    EXPECT_EQ(map.Find(7), nullptr);
    map.InsertOrAssign(7, "seven");
    // Taken before 3000 further insertions and compared later with a fresh lookup, so a map that
    // relocated its values while growing would fail.
    const std::string* seven = map.Find(7);
    std::vector<int32_t> order{7};
    // Keys that share low bits, and enough of them to grow the index often.
    for (int32_t k = 1; k <= 3000; ++k) {
        int32_t key = k * 1024;
        map.InsertOrAssign(key, std::to_string(key));
        order.push_back(key);
    }
    EXPECT_EQ(map.InsertOrAssign(7, "again"), "again");  // replaced where it stands
    // 1024 went in at k = 1, so TryInsert has to refuse it; the lookup loop below then finds
    // "1024" still stored there.
    EXPECT_FALSE(map.TryInsert(1024, "not stored"));
    EXPECT_TRUE(map.TryInsert(-5, "minus five"));
    order.push_back(-5);

    EXPECT_EQ(map.size(), order.size());
    EXPECT_EQ(Keys(map), order);
    EXPECT_EQ(seven, map.Find(7));
    EXPECT_EQ(*seven, "again");
    for (int32_t k = 1; k <= 3000; ++k) ASSERT_EQ(*map.Find(k * 1024), std::to_string(k * 1024));
    EXPECT_FALSE(map.Contains(1023));
    // at takes a position, not a key: position 0 is still key 7, whose replacement kept its place.
    EXPECT_EQ(map.at(0).value, "again");

    // Copied before Clear, so a copy that shared storage with map would lose its entries in the
    // checks below.
    OrderedMap<int32_t, std::string> copy = map;
    map.Clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.Contains(7));
    map.InsertOrAssign(3, "three");
    EXPECT_EQ(Keys(map), std::vector<int32_t>{3});
    EXPECT_EQ(Keys(copy), order);
    EXPECT_EQ(*copy.Find(-5), "minus five");
}

// Making room in one step moves what is already indexed.
TEST(OrderedMap, ReservingKeepsWhatIsStoredAndItsOrder) {
    OrderedMap<int32_t, int32_t> map;
    map.Reserve(3);
    std::vector<int32_t> order;
    // Unsorted on purpose, so a map that iterated in key order would fail. Five keys also go past
    // the three reserved.
    for (int32_t k : {40, 8, 24, 16, 0}) {
        map.InsertOrAssign(k, -k);
        order.push_back(k);
    }
    map.Reserve(200);
    for (int32_t k = 1; k < 200; k += 2) {
        // Gives 11, 27, 43 and so on up to 1595, which never meet the earlier multiples of 8.
        map.InsertOrAssign(k * 8 + 3, -(k * 8 + 3));
        order.push_back(k * 8 + 3);
    }
    map.Reserve(10);  // never shrinks
    EXPECT_EQ(Keys(map), order);
    for (int32_t k : order) {
        ASSERT_NE(map.Find(k), nullptr) << k;
        EXPECT_EQ(*map.Find(k), -k);
    }
    EXPECT_EQ(map.Find(12), nullptr);
}

TEST(OrderedMap, StringKeysAreFoundByViewsAndLiterals) {
    OrderedMap<std::string, int> map;
    map.InsertOrAssign("player_hp", 100);
    map.InsertOrAssign("ship_delay", 3);
    std::string_view view = "ship_delay";
    EXPECT_EQ(*map.Find(view), 3);
    EXPECT_TRUE(map.Contains("player_hp"));
    EXPECT_TRUE(map.Contains(std::string("player_hp")));
    EXPECT_FALSE(map.Contains("player"));
    EXPECT_FALSE(map.Contains(""));
    // An empty string is an ordinary key: absent until stored, then found although its value is 0.
    map.InsertOrAssign("", 0);
    EXPECT_TRUE(map.Contains(""));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"player_hp", "ship_delay", ""}));
}

TEST(OrderedMap, EnumKeys) {
    OrderedMap<ABILITY, int> levels;
    levels.InsertOrAssign(ABILITY::PLAYER_SPEED, 2);
    levels.InsertOrAssign(ABILITY::AR, 1);
    levels.TryInsert(ABILITY::PLAYER_SPEED, 9);
    EXPECT_EQ(*levels.Find(ABILITY::PLAYER_SPEED), 2);
    EXPECT_EQ(levels.Find(ABILITY::SMG), nullptr);
    EXPECT_EQ(Keys(levels), (std::vector<ABILITY>{ABILITY::PLAYER_SPEED, ABILITY::AR}));
}

}  // namespace
