/*
 * Covers the tables around the game itself: missions, achievements, the shop, emoticons and
 * purchase offers. A test loads a few rows through the fixture and asks DataManager for them by
 * id, by product id, by kind or by random draw. For the draws the engine's random source is
 * replaced with a fixed number, which makes the weighted choice predictable. Repeated ids and
 * words in the wrong case appear throughout, because the tables differ in how they treat them.
 */
#include <gtest/gtest.h>

#include "foundation/data/data_manager.h"
#include "tests/foundation/data/design_fixture.h"

namespace {

// The harness has to be alive and Load has to have run before a lookup or a draw, since MissionAt
// works on both.
class MetaTables : public ::testing::Test {
protected:
    void Load(const std::map<std::string, std::string>& tables) {
        designtest::WriteTables(h, tables);
        ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    }
    // The mission the weighted draw gives for the draw value d.
    int MissionAt(uint64_t d) {
        // The number is captured by value because the random source keeps the function after this
        // call has returned. Each call replaces the previous override.
        h.engine().randomSource().OverrideForTests([d] { return d; });
        const MissionData* m = DataManager::GetRandomMissionData();
        // -1 stands for no mission, so a failed draw shows up as a wrong id and not as a null
        // access.
        return m ? m->_id : -1;
    }
    testsupport::EngineHarness h;
};

TEST_F(MetaTables, MissionDrawByWeight) {
    // The rates 10, 0 and 30 split the total of 40 into 0 to 9 for id 1 and 10 to 39 for id 3. Id
    // 2 has no share and is never drawn.
    Load({{"mission", R"(<root>
  <m id="1" name="kill_count" value="3" reward="100" rate="10"/>
  <m id="2" name="move" value="500" reward="50" rate="0" weapon="AR"/>
  <m id="3" name="zombie" value="10" reward="80" rate="30"/>
</root>)"}});
    for (uint64_t d : {0, 9}) EXPECT_EQ(MissionAt(d), 1) << d;
    // 10 is the first value past the share of id 1; it has to skip the row with rate 0 and land on
    // id 3.
    for (uint64_t d : {10, 25, 39}) EXPECT_EQ(MissionAt(d), 3) << d;
    EXPECT_EQ(MissionAt(40), 1);  // the draw is modulo the total of 40
    EXPECT_EQ(DataManager::GetMissionData(2)->_weapon,
              WEAPON_DETAIL::NONE);  // "move" never reads "weapon"
    EXPECT_EQ(DataManager::GetMissionData(3)->_type, MISSION_TYPE::ZOMBIE);
}

TEST_F(MetaTables, MissionDrawWeighsOnlyStoredRows) {
    Load({{"mission", R"(<root>
  <m id="1" name="kill_count" rate="10"/>
  <m id="1" name="coin" rate="20"/>
  <m id="2" name="point" rate="30"/>
</root>)"}});
    // Stored: id 1 with rate 20, id 2 with rate 30; the replaced row's 10 is
    // not in the total (50), so every draw lands on a stored row by weight.
    for (uint64_t d : {0, 19}) EXPECT_EQ(MissionAt(d), 1) << d;
    for (uint64_t d : {20, 49}) EXPECT_EQ(MissionAt(d), 2) << d;
    // 50 wraps around to 0. If the replaced row's 10 were still counted, the total would be 60 and
    // 50 would not wrap.
    EXPECT_EQ(MissionAt(50), 1);
    // The later row replaces the whole record, its kind included, and not just the rate.
    EXPECT_EQ(DataManager::GetMissionData(1)->_type, MISSION_TYPE::COIN);
}

TEST_F(MetaTables, MissionDrawEdges) {
    // With both rates at 0 there is no total to take the draw modulo of, so this case must not
    // reach a division. The result is the last row, id 5, and not the first.
    Load(
        {{"mission",
          R"(<root><m id="4" name="heal" rate="0"/><m id="5" name="kill_top" rate="0"/></root>)"}});
    EXPECT_EQ(MissionAt(0), 5);  // total 0: the walk runs out on the last row
}

TEST_F(MetaTables, NoMissions) {
    // The default mission table is an empty root, so the draw has to cope with no rows at all.
    Load({});
    EXPECT_EQ(DataManager::GetRandomMissionData(), nullptr);
}

TEST_F(MetaTables, KillWeaponMissionWords) {
    // Weapon words match by exact case. HG, Grenade and AR are known; other words such as Minigun
    // or "hg" become AR, while a row without the attribute gets NONE.
    Load({{"mission", R"(<root>
  <m id="1" name="kill_weapon" weapon="HG"/><m id="2" name="kill_weapon" weapon="Grenade"/>
  <m id="3" name="kill_weapon" weapon="AR"/><m id="4" name="kill_weapon" weapon="Minigun"/>
  <m id="5" name="kill_weapon" weapon="hg"/><m id="6" name="kill_weapon" weapon=""/>
  <m id="7" name="kill_weapon"/><m id="8" name="Kill_Weapon" weapon="SR"/>
</root>)"}});
    const WEAPON_DETAIL expected[] = {
        WEAPON_DETAIL::HG, WEAPON_DETAIL::GRENADE, WEAPON_DETAIL::AR,   WEAPON_DETAIL::AR,
        WEAPON_DETAIL::AR, WEAPON_DETAIL::NONE,    WEAPON_DETAIL::NONE, WEAPON_DETAIL::NONE};
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(DataManager::GetMissionData(id)->_weapon, expected[id - 1]) << id;
    // "Kill_Weapon" is not recognized as a kind and becomes KILL_COUNT, which does not read the
    // weapon column. That is why row 8 has NONE although it says SR.
    EXPECT_EQ(DataManager::GetMissionData(8)->_type, MISSION_TYPE::KILL_COUNT);
}

TEST_F(MetaTables, AchievementChain) {
    // The rows are out of order on purpose, and id 2 appears twice. Both must not matter to the
    // chain, which goes by id: 1, 2, 3.
    Load({{"achievement", R"(<root>
  <a id="3" name="zombie_kill" count_t="count" value="300" reward="500"/>
  <a id="1" name="player_kill" count_t="high" value="10" reward="100"/>
  <a id="2" name="food" value="1000" reward="200"/>
  <a id="2" name="Unknown_kind" value="5" reward="1"/>
  <a id="2147483647" name="ad" value="1" reward="1"/>
</root>)"}});
    EXPECT_EQ(DataManager::GetFirstAchievementData()->_id, 1);
    EXPECT_EQ(DataManager::GetFirstAchievementData()->_countType, COUNT_TYPE::HIGH);
    const AchievementData* second = DataManager::GetNextAchievementData(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->_type, ACHIEVEMENT_TYPE::FOOD);  // the first of equal ids in file order
    // Asking with 2 leads on to 3 and not to the second row with id 2, so a walk along the chain
    // cannot get stuck on equal ids.
    EXPECT_EQ(DataManager::GetNextAchievementData(2)->_id, 3);
    EXPECT_EQ(DataManager::GetNextAchievementData(3),
              nullptr);  // the largest 32-bit id is never chosen
    EXPECT_EQ(DataManager::GetAchievementData(2)->_name, "food");
    EXPECT_EQ(DataManager::GetAchievementData(9), nullptr);
}

TEST_F(MetaTables, ShopEmoticonsAndOffers) {
    Load(
        {{"shop", R"(<root>
  <s index="1" tab="human" cost="1" value="1000" bonus="0" p_id="coin_1" one_pid="one_coin_1"/>
  <s index="6" tab="zombie" cost="2" value="500" bonus="50" p_id="food_1" one_pid="one_food_1"/>
  <s index="1" tab="human" cost="1" value="1200" bonus="0" p_id="coin_1b" one_pid="one_coin_1b"/>
</root>)"},
         {"emoticon",
          R"(<root><e id="1" type="default" icon="smile" cost="0"/><e id="2" type="buy" icon="angry" cost="300"/>
                         <e id="3" type="Buy" icon="cry" cost="300"/></root>)"},
         {"event", R"(<root>
  <o id="1" shop_id="6" skin="package" starter="true"><x type="skin" value="4"/><x type="weapon" value="4101"/><x type="coin" value="9"/><x type="skin" value="5"/></o>
  <o id="2" shop_id="1" skin="Package"/>
</root>)"}});
    // The shop is keyed by index: the third row repeats index 1, so its value of 1200 takes the
    // place of 1000.
    EXPECT_EQ(DataManager::GetShopData(1)->_value, 1200);  // later replaces earlier
    EXPECT_EQ(DataManager::GetShopData(6)->_bonus, 50);
    EXPECT_EQ(DataManager::GetShopData(2), nullptr);
    // The flag chooses which product id is compared: false looks at p_id, true at one_pid. The
    // same text with the wrong flag finds nothing, as the third lookup shows.
    EXPECT_EQ(DataManager::GetShopData("food_1", false)->_index, 6);
    EXPECT_EQ(DataManager::GetShopData("one_food_1", true)->_index, 6);
    EXPECT_EQ(DataManager::GetShopData("food_1", true), nullptr);

    // The table holds the bare icon name; the folder is put in front when the record is made.
    EXPECT_EQ(DataManager::GetEmoticonData(2)->_icon, "Icon/Emoji/angry");
    EXPECT_EQ(DataManager::GetEmoticonData(-1), nullptr);
    EXPECT_EQ(DataManager::GetEmoticonList().size(), 3u);
    // "Buy" with a capital is not the word "buy", so emoticon 3 falls to DEFAULT. That leaves one
    // BUY entry and two DEFAULT ones, together the three of the full list.
    ASSERT_EQ(DataManager::GetEmoticonList(EMOTICON_TYPE::BUY).size(), 1u);
    EXPECT_EQ(DataManager::GetEmoticonList(EMOTICON_TYPE::DEFAULT).size(), 2u);

    const PurchaseEventData* offer = DataManager::GetPurchaseEventData(1);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->_type, PURCHASE_EVENT_TYPE::PACKAGE);
    EXPECT_TRUE(offer->_starter);
    EXPECT_EQ(offer->_shopIndex, 6);
    // The children of the offer are sorted by type into separate lists that keep their order. The
    // coin entry with value 9 goes into neither the skin list nor the weapon list.
    EXPECT_EQ(offer->_skinList, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(offer->_weaponList, (std::vector<int32_t>{4101}));
    // "Package" is not recognized because of its capital and becomes MORE_COIN. This offer has no
    // children either, which is allowed: it is stored like the first.
    EXPECT_EQ(DataManager::GetPurchaseEventData(2)->_type, PURCHASE_EVENT_TYPE::MORE_COIN);
    EXPECT_EQ(DataManager::GetPurchaseEventDic().size(), 2u);
}

}  // namespace
