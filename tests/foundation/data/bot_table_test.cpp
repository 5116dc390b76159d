/*
 * Loads small bot and weapon tables through DataManager and checks what becomes of them: missing
 * abilities and weapon classes are filled in, unknown words get a fallback, and a class without
 * any weapon fails the load. The second half checks which bots a random draw may return. For that
 * the engine's random source is replaced by a fixed number, so a draw picks a known place in the
 * candidate list. Tables must be written before DataManager::Initialize, which reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/data/data_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "tests/foundation/data/design_fixture.h"
#include "world/ai_player.h"

namespace {

class BotTable : public ::testing::Test {
protected:
    // Returns whether the load succeeded, so callers assert on it before they look up a record.
    // The default weapons have a base weapon for the classes a bot must be given; a test that is
    // about a gap in them passes its own table.
    bool Load(const std::string& bots, const std::string& weapons = designtest::kBaseWeapons) {
        designtest::WriteTables(h, {{"bot", bots}, {"weapon", weapons}});
        return DataManager::Initialize();
    }
    // Draws come out as the given index (Range(0, n) is Next() % n).
    void NextDraw(uint64_t value) {
        h.engine().randomSource().OverrideForTests([value] { return value; });
    }
    testsupport::EngineHarness h;
};

TEST_F(BotTable, AbilitiesAndWeaponsAreCompleted) {
    ASSERT_TRUE(Load(R"(<root>
  <bot id="1" name="Kim" skin_id="3" aim="0.8" lv="2" type="runaway">
    <ability_list><a name="hp" lv="3"/><a name="ar" lv="1"/><a name="hp" lv="5"/><a name="nonsense" lv="2"/></ability_list>
    <weapon_list><w detail="ar" name="AK"/><w detail="grenade" name="Frag"/><w detail="sr" name="AWP"/></weapon_list>
  </bot>
  <bot id="2" name="Lee" type="Default"><ability_list/></bot>
</root>)"))
        << DataManager::GetLoadError();
    const BotData* kim = DataManager::GetBotData(1);
    ASSERT_NE(kim, nullptr);
    EXPECT_EQ(kim->_skinID, 3);
    EXPECT_FLOAT_EQ(kim->_aim, 0.8f);
    EXPECT_EQ(kim->_lv, 2);
    EXPECT_EQ(kim->_type, AI_TYPE::RUNAWAY);
    // The table lists only a few abilities, yet the record holds an entry for each of the 43, with
    // 0 where nothing was given. Code that looks one up can therefore rely on finding it.
    EXPECT_EQ(kim->_abilites.size(), 43u);
    EXPECT_EQ(*kim->_abilites.Find(ABILITY::PLAYER_HP), 5);  // the later entry wins
    EXPECT_EQ(*kim->_abilites.Find(ABILITY::AR), 1);
    EXPECT_EQ(*kim->_abilites.Find(ABILITY::NONE), 2);  // the unknown word
    EXPECT_EQ(*kim->_abilites.Find(ABILITY::BLOCK), 0);
    // "grenade" is no bot weapon word: it lands on MINIGUN, and the grenade
    // class gets the base grenade.
    EXPECT_EQ(kim->_weapons.size(), 8u);
    // Three of the eight classes come from the bot's own list, counting the misplaced one, and the
    // others are filled with the base weapon of their class. NONE gets no entry.
    EXPECT_EQ(*kim->_weapons.Find(WEAPON_DETAIL::AR), "AK");
    EXPECT_EQ(*kim->_weapons.Find(WEAPON_DETAIL::MINIGUN), "Frag");
    EXPECT_EQ(*kim->_weapons.Find(WEAPON_DETAIL::GRENADE), "Grenade");
    EXPECT_EQ(*kim->_weapons.Find(WEAPON_DETAIL::HG), "Default_Pistol");
    EXPECT_FALSE(kim->_weapons.Contains(WEAPON_DETAIL::NONE));

    const BotData* lee = DataManager::GetBotData(2);
    // Type words are matched with their case, and a word that does not match falls back to STOKER,
    // as does the name search below in telling "Lee" from "lee", though that one returns null.
    EXPECT_EQ(lee->_type, AI_TYPE::STOKER);  // "Default" is not "default"
    for (const auto& e : lee->_abilites) EXPECT_EQ(e.value, 0);
    EXPECT_EQ(*lee->_weapons.Find(WEAPON_DETAIL::SR), "Base_SR");
    EXPECT_EQ(DataManager::FindBotData("Lee"), lee);
    EXPECT_EQ(DataManager::FindBotData("lee"), nullptr);
}

TEST_F(BotTable, RepeatedIdKeepsTheFirst) {
    ASSERT_TRUE(Load(
        R"(<root><bot id="7" name="First"><ability_list/></bot><bot id="7" name="Second"><ability_list/></bot></root>)"));
    // The repeated id is not an error: the load succeeds and the second record is left out.
    EXPECT_EQ(DataManager::GetBotData(7)->_name, "First");
}

TEST_F(BotTable, AListedClassNeedsNoBaseWeapon) {
    // No base SR weapon in this table, but the bot names its sniper rifle.
    const std::string weapons = R"(<root>
  <weapon id="1" name="P" detail="hg" get_type="none"/><weapon id="2" name="S" detail="smg" get_type="none"/>
  <weapon id="3" name="G" detail="sg" get_type="none"/><weapon id="4" name="A" detail="ar" get_type="none"/>
  <weapon id="5" name="Sniper" detail="sr" get_type="food_buy"/><weapon id="6" name="Grenade" detail="grenade" get_type="none"/>
  <weapon id="7" name="RPG" detail="rpg" get_type="none"/><weapon id="8" name="Minigun" detail="minigun" get_type="none"/>
</root>)";
    // The only sniper rifle here is one to be bought, so it does not serve as a base weapon. The
    // load still passes, because the base is looked up only for classes the bot does not list.
    EXPECT_TRUE(Load(
        R"(<root><bot id="1" name="Ok"><ability_list/><weapon_list><w detail="sr" name="Sniper"/></weapon_list></bot></root>)",
        weapons))
        << DataManager::GetLoadError();
    EXPECT_EQ(*DataManager::GetBotData(1)->_weapons.Find(WEAPON_DETAIL::SR), "Sniper");
}

TEST(BotTableFaults, ClassWithoutBaseWeapon) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    designtest::WriteTables(
        h, {{"weapon", R"(<root><weapon id="1" name="P" detail="hg" get_type="none"/></root>)"},
            {"bot", R"(<root><bot id="4" name="Park"><ability_list/></bot></root>)"}});
    // The weapon table has a handgun alone, so smg is reported as the class that cannot be filled.
    // The message has to name the file, the line and the record, so that the faulty entry can be
    // found from it.
    EXPECT_FALSE(DataManager::Initialize());
    EXPECT_EQ(DataManager::GetLoadError(),
              "Data/bot.xml line 1, record 1 (id=\"4\"): no weapon of class \"smg\" is listed and "
              "the weapon table has "
              "no base weapon of that class");
}

// Types and levels are mixed so that each filter drops a different set: 2 and 7 are stalkers, the
// latter through its unknown type word, 4 and 6 are team players, and 1, 3 and 5 remain for
// ordinary play at levels 1, 3 and 2.
constexpr const char* kBots = R"(<root>
  <bot id="1" name="Rookie" lv="1" type="default"><ability_list/></bot>
  <bot id="2" name="Stalker" lv="1" type="stoker"><ability_list/></bot>
  <bot id="3" name="Veteran" lv="3" type="assassin"><ability_list/></bot>
  <bot id="4" name="Mate" lv="1" type="teamplayer"><ability_list/></bot>
  <bot id="5" name="Runner" lv="2" type="runaway"><ability_list/></bot>
  <bot id="6" name="Mate2" lv="2" type="teamplayer"><ability_list/></bot>
  <bot id="7" name="Lurker" lv="3" type="unknown"><ability_list/></bot>
</root>)";

// Collects the ids that can be drawn by forcing the draws 0 to 5. As a draw is taken modulo the
// number of candidates, six draws reach every one in a list of up to six; a longer table of
// candidates would need more. Repeats are dropped and the ids sorted, so the order of the list
// does not matter. No candidate at all gives an empty result.
std::vector<int> DrawAll(testsupport::EngineHarness& h, const std::vector<int>& ignore, int level) {
    std::vector<int> ids;
    for (uint64_t i = 0; i < 6; ++i) {
        h.engine().randomSource().OverrideForTests([i] { return i; });
        const BotData* b = DataManager::GetRandomBot(ignore, level);
        if (!b) return ids;
        if (std::find(ids.begin(), ids.end(), b->_id) == ids.end()) ids.push_back(b->_id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A bot in the match that was given its record, as its spawn does.
class BotInMatch : public AIPlayer {
public:
    // Sets the record directly, so that the bot counts as playing without going through a real
    // spawn.
    explicit BotInMatch(const BotData* data) { _data = data; }
};

TEST_F(BotTable, RandomBotCandidates) {
    ASSERT_TRUE(Load(kBots));
    // Outside the two-team mode: no stalkers, no team players, level at most.
    EXPECT_EQ(DrawAll(h, {}, 3), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(DrawAll(h, {}, 1), (std::vector<int>{1}));
    EXPECT_EQ(DrawAll(h, {1}, 2), (std::vector<int>{5}));
    // The lowest level in the table is 1, so a limit of 0 leaves no candidate and the draw returns
    // null.
    EXPECT_EQ(DataManager::GetRandomBot({}, 0), nullptr);

    // In TEAM_POINT only team players, and not one that already plays.
    PlayManager::Initialize();
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    EXPECT_EQ(DrawAll(h, {}, 3), (std::vector<int>{4, 6}));
    // Bot 4 is now on the field, which takes it out of the draw although it is not in the ignore
    // list. With 6 ignored as well, nobody is left and the result is null.
    engine::GameObject::Create("Mate1")->AddComponent<BotInMatch>(DataManager::GetBotData(4));
    EXPECT_EQ(DrawAll(h, {}, 3), (std::vector<int>{6}));
    EXPECT_EQ(DataManager::GetRandomBot({6}, 3), nullptr);
}

TEST_F(BotTable, StalkerDraw) {
    ASSERT_TRUE(Load(kBots));
    // The stalkers stand in table order, 2 and then 7, so draw 1 gives the second of them. No
    // level is passed here, and bot 7 with level 3 can come up.
    NextDraw(1);
    EXPECT_EQ(DataManager::GetStokerBot()->_id, 7);  // unknown type words are stalkers
    NextDraw(0);
    EXPECT_EQ(DataManager::GetStokerBot()->_id, 2);
}

TEST_F(BotTable, NoStalkers) {
    ASSERT_TRUE(Load(R"(<root><bot id="1" type="default"><ability_list/></bot></root>)"));
    // With an empty list there is nothing to take a draw modulo of, so null must come back before
    // any index is worked out.
    EXPECT_EQ(DataManager::GetStokerBot(), nullptr);
}

}  // namespace
