/*
 * Checks the weapon and weapon upgrade tables from XML text to the lookups the game uses, along
 * with the arithmetic on single records. The fixture writes both tables, initialises DataManager
 * and then queries its static getters. Other tests fill a record by hand and need no tables. Where
 * a load is meant to fail, the tables are written directly, and the test looks at the returned
 * flag and the stored error text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/data/data_manager.h"
#include "platform/core/resources.h"
#include "tests/foundation/data/design_fixture.h"

namespace {

// Holds the harness the tables are written through, so each test starts with its own.
class WeaponTables : public ::testing::Test {
protected:
    // The upgrade table defaults to an empty root, which loads without error, so tests about
    // weapons need not mention it.
    void Load(const std::string& weapons, const std::string& upgrades = "<root/>") {
        designtest::WriteTables(h, {{"weapon", weapons}, {"weapon_upgrade", upgrades}});
        ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    }
    // The base weapons with extra records after them.
    static std::string With(const std::string& rows) {
        // Works on a copy, because insert changes the string in place. Searching from the back
        // finds the closing root tag, so the new records come last and can replace a base weapon
        // of the same name.
        std::string w = designtest::kBaseWeapons;
        return w.insert(w.rfind("</weapons>"), rows);
    }
    testsupport::EngineHarness h;
};

TEST_F(WeaponTables, ReadsEveryField) {
    // The sound file and the prefab template are put in place before loading, since the record
    // holds the resolved sound and prefab afterwards. The table leaves out the ".wav" ending and
    // the "Prefab/" folder, and the loader has to add them.
    h.WriteData("Sound/Weapon/ak_shot.wav", "RIFF");
    engine::Resources::RegisterTemplate("Prefab/Weapon/AK", [](engine::GameObject&) {});
    Load(With(R"(
  <weapon id="4101" name="AK" type="range" special="spear" detail="ar" ani="2" get_type="ad_reward" value="1500">
    <attributes><a type="piercing"/><a type="Piercing"/></attributes>
    <stats power="18" up="2" headshot_rate="0.2" headshot_power="1.5" time="0.12" radius="0.5" speed="60"
           target_only="true" distance="32" random_distance="1" count="1" gap="0.05" gap_count="3"
           min_random_rotate="-2" max_random_rotate="2" curve="0.3" half_time="0.7" bullet_number="30"
           piercing_target="true"/>
    <resource icon="icon_ak" prefab="Weapon/AK" flash="Effect/FX_Gunflash" bullet="Bullet" trail="" damage="Effect/FX_Hit"
              flash_t="0.05" damage_time="0.2"/>
    <sound reload_sound="Sound/Weapon/ak_reload" shot_sound="Sound/Weapon/ak_shot" damage_sound=""/>
  </weapon>)"));
    const WeaponData* w = DataManager::GetWeaponData("AK");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->_id, 4101);
    EXPECT_EQ(w->_type, WEAPON_TYPE::RANGE);
    EXPECT_EQ(w->_special, WEAPON_SPECIAL::SPEAR);
    EXPECT_EQ(w->_detail, WEAPON_DETAIL::AR);
    EXPECT_EQ(w->_ani, 2);
    EXPECT_EQ(w->_getType, GET_TYPE::AD_REWARD);
    EXPECT_EQ(w->_value, 1500);
    ASSERT_EQ(w->_attributes.size(), 2u);
    EXPECT_EQ(w->_attributes[0]._type, ATTRIBUTE_TYPE::PIERCING);
    // The capitalised word is not recognised, yet it still takes a place in the list as NONE
    // instead of being dropped.
    EXPECT_EQ(w->_attributes[1]._type, ATTRIBUTE_TYPE::NONE);
    EXPECT_EQ(w->_power, 18.0f);
    EXPECT_EQ(w->_powerUp, 2.0f);
    EXPECT_FLOAT_EQ(w->_headshotRate, 0.2f);
    EXPECT_FLOAT_EQ(w->_time, 0.12f);
    EXPECT_EQ(w->_speed, 60);
    EXPECT_TRUE(w->_targetOnly);
    EXPECT_EQ(w->_gapCount, 3);
    EXPECT_FLOAT_EQ(w->_minRandomRotate, -2.0f);
    EXPECT_EQ(w->_bulletNum, 30);
    EXPECT_TRUE(w->_piercingTarget);
    EXPECT_FLOAT_EQ(w->_flashTime, 0.05f);
    EXPECT_FLOAT_EQ(w->_damageTime, 0.2f);
    EXPECT_EQ(w->_icon, "icon_ak");
    EXPECT_EQ(w->_prefabPath, "Weapon/AK");
    EXPECT_NE(w->_prefab.get(), nullptr);
    // "Prefab/" goes in front of a path that has text. An empty attribute such as trail stays
    // empty and does not turn into the bare folder name.
    EXPECT_EQ(w->_flash.path(), "Prefab/Effect/FX_Gunflash");
    EXPECT_TRUE(w->_trail.empty());
    EXPECT_EQ(w->_damageEffect.path(), "Prefab/Effect/FX_Hit");
    ASSERT_NE(w->_shotSound, nullptr);
    EXPECT_EQ(w->_shotSound->path(), "Sound/Weapon/ak_shot");
    EXPECT_EQ(w->_reloadSound, nullptr);  // no such file: left empty, loading goes on
    EXPECT_EQ(w->_damageSound, nullptr);
}

TEST_F(WeaponTables, StatsBounds) {
    // A stats element raises time to at least 0.1 and count to at least 1, so 0.05 becomes 0.1 and
    // -3 becomes 1, while 0.11 is kept. The last weapon has no stats element, so the limits are
    // not applied and both values stay 0.
    Load(With(R"(
  <weapon id="1" name="Fast" detail="smg"><stats time="0.05" count="0"/></weapon>
  <weapon id="2" name="Neg" detail="smg"><stats time="0.1" count="-3"/></weapon>
  <weapon id="3" name="One" detail="smg"><stats time="0.11" count="1"/></weapon>
  <weapon id="4" name="NoStats" detail="smg"/>)"));
    struct Case {
        const char* name;
        float time;
        int count;
    };
    const Case cases[] = {
        {"Fast", 0.1f, 1}, {"Neg", 0.1f, 1}, {"One", 0.11f, 1}, {"NoStats", 0.0f, 0}};
    for (const Case& c : cases) {
        const WeaponData* w = DataManager::GetWeaponData(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_FLOAT_EQ(w->_time, c.time) << c.name;
        EXPECT_EQ(w->_count, c.count) << c.name;
    }
}

TEST_F(WeaponTables, PowerMustBeWhole) {
    testsupport::LogCapture log;
    // The fixture's Load asserts success, so a table that must be refused is written and
    // initialised by hand.
    designtest::WriteTables(
        h, {{"weapon", With(R"(<weapon id="9" name="X"><stats power="12.5"/></weapon>)")}});
    // Power is read as a whole number although the record stores it as a float; a fraction stops
    // the whole load instead of being rounded.
    EXPECT_FALSE(DataManager::Initialize());
    EXPECT_NE(DataManager::GetLoadError().find("attribute \"power\" is \"12.5\""),
              std::string::npos);
}

TEST_F(WeaponTables, RepeatedNameKeepsThePlaceTakesTheValues) {
    // The third record has the name of the first, so it overwrites that entry where it stands: A
    // stays at the front of the order but now has id 3 and power 40. Ids may repeat, as B and C
    // show, because the name is the key.
    Load(R"(<root>
  <weapon id="1" name="A" detail="hg" get_type="none"/>
  <weapon id="2" name="B" detail="grenade" get_type="none"/>
  <weapon id="3" name="A" detail="hg" get_type="none"><stats power="40"/></weapon>
  <weapon id="2" name="C" detail="hg" get_type="food"/>
</root>)");
    std::vector<std::string> order;
    for (const auto& e : DataManager::GetWeaponDic()) order.push_back(e.key);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(DataManager::GetWeaponData("A")->_id, 3);
    EXPECT_EQ(DataManager::GetWeaponData("A")->_power, 40.0f);
    // Two weapons with id 2: the lookup by id gives the first in table order.
    EXPECT_EQ(DataManager::GetWeaponData(2)->_name, "B");
    EXPECT_EQ(DataManager::GetWeaponData(99), nullptr);
    EXPECT_EQ(DataManager::GetWeaponData("a"), nullptr);
}

TEST_F(WeaponTables, ClassLookups) {
    Load(R"(<root>
  <weapon id="1" name="Bought" detail="ar" get_type="food_buy" value="300"/>
  <weapon id="2" name="Base" detail="ar" get_type="none"/>
  <weapon id="3" name="Later" detail="ar" get_type="none"/>
  <weapon id="4" name="Pistol" detail="hg" get_type="none"/>
  <weapon id="5" name="Capital" detail="AR" get_type="None" value="-1"/>
</root>)");
    // The base weapon is the first of its class with get_type "none" in table order. "Bought"
    // comes earlier but is paid for, so it is passed over, and "Base" wins over "Later".
    EXPECT_EQ(DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR)->_name, "Base");
    EXPECT_EQ(DataManager::GetBaseWeaponData(WEAPON_DETAIL::SR), nullptr);
    std::vector<std::string> ar;
    for (const WeaponData* w : DataManager::GetWeaponList(WEAPON_DETAIL::AR))
        ar.push_back(w->_name);
    // The class list takes weapons of any get_type and keeps table order. "Capital" is absent
    // because its class word was not recognised.
    EXPECT_EQ(ar, (std::vector<std::string>{"Bought", "Base", "Later"}));
    EXPECT_TRUE(DataManager::GetWeaponList(WEAPON_DETAIL::RPG).empty());
    // Words match exactly: "AR" is no class and "None" buys with coins.
    const WeaponData* capital = DataManager::GetWeaponData("Capital");
    EXPECT_EQ(capital->_detail, WEAPON_DETAIL::NONE);
    EXPECT_EQ(capital->_getType, GET_TYPE::FOOD_BUY);
    EXPECT_EQ(DataManager::StringToWeaponDetailType("minigun"), WEAPON_DETAIL::MINIGUN);
    EXPECT_EQ(DataManager::StringToWeaponDetailType("Minigun"), WEAPON_DETAIL::NONE);
}

TEST_F(WeaponTables, ClassNamesAreLocalised) {
    // Just the sniper rifle gets a text here. A class without one answers with its lookup key,
    // such as "weapon_type_rpg", and NONE gives empty text.
    h.WriteData(
        "Data/string.xml",
        R"(<r><s id="weapon_type_sr" en="Sniper rifle" kr="저격총" jp="x" cn="x" tw="x"/></r>)");
    Load(designtest::kBaseWeapons);
    EXPECT_EQ(DataManager::WeaponDetailTypeToString(WEAPON_DETAIL::SR), "Sniper rifle");
    EXPECT_EQ(DataManager::WeaponDetailTypeToString(WEAPON_DETAIL::RPG), "weapon_type_rpg");
    EXPECT_EQ(DataManager::WeaponDetailTypeToString(WEAPON_DETAIL::NONE), "");
}

TEST(WeaponRecord, PowerAtLevel) {
    // Both numbers are cut to whole ones before they are combined: 10 + 2 * (3 - 1) = 14 at level
    // 3, where cutting the sum 10.9 + 5.4 would give 16. Level 1 is the base, and level 0 is not
    // held there but falls one step below it, to 8.
    WeaponData w;
    w._power = 10.9f;
    w._powerUp = 2.7f;
    EXPECT_EQ(w.GetPower(1), 10);
    EXPECT_EQ(w.GetPower(3), 14);
    EXPECT_EQ(w.GetPower(0), 8);
}

TEST(WeaponRecord, SortByPrice) {
    WeaponData a, b, c;
    // The prices are out of order on purpose; sorting has to give 100, 200, 300.
    a._value = 300, b._value = 100, c._value = 200;
    std::vector<const WeaponData*> list{&a, &b, &c};
    std::sort(list.begin(), list.end(), WeaponDataSort());
    EXPECT_EQ(list, (std::vector<const WeaponData*>{&b, &c, &a}));
    // Compare answers 0 when the first weapon costs more and -1 when it costs less, so 0 must not
    // be read as "same price".
    EXPECT_EQ(WeaponDataSort::Compare(a, b), 0);
    EXPECT_EQ(WeaponDataSort::Compare(b, a), -1);
}

TEST(UpgradeRecord, ValueAndCost) {
    WeaponUpgradeData u;
    // Level 1 is worth the start value and each further level adds one step: 5 + 1.5 * 2 = 8 at
    // level 3. Levels below 1 are worth 0.
    u._start = 5, u._add = 1.5f, u._cost = 100, u._costVal1 = 50, u._costVal2 = 1.1f;
    EXPECT_EQ(u.GetValue(-1), 0.0f);
    EXPECT_EQ(u.GetValue(0), 0.0f);
    EXPECT_EQ(u.GetValue(1), 5.0f);
    EXPECT_EQ(u.GetValue(3), 8.0f);
    // The cost is (level * costVal1 + cost) * costVal2^level, rounded up to two leading digits. At
    // level 0 both level terms drop out and the plain cost of 100 remains.
    EXPECT_EQ(u.GetCost(0), 100);
    EXPECT_EQ(u.GetCost(2), 250);  // (2 * 50 + 100) * 1.21 = 242, up to two digits
    EXPECT_EQ(u.GetCost(1), 170);  // 150 * 1.1 = 165
    // At level 10 the formula gives 600 * 1000^10, about 6e32, far above what 64 bits can hold.
    u._costVal2 = 1000.0f;
    EXPECT_EQ(u.GetCost(10), std::numeric_limits<int64_t>::max());  // saturates, no overflow
}

TEST_F(WeaponTables, UpgradeRows) {
    // The loader reads the class from the attribute spelled "waepon_type". The fourth row uses the
    // ordinary spelling, so its class is not found. The third repeats a class and stat that the
    // first already has, to show which of the two is used.
    Load(designtest::kBaseWeapons, R"(<root>
  <u waepon_type="ar" value_type="power" max="10" start="2" add="1" cost="100" val_1="50" val_2="1.1" str_end="" sort="1"/>
  <u waepon_type="ar" value_type="time" max="5" start="0.1" add="0.05" cost="80" val_1="40" val_2="1.2" str_end="s" sort="2"/>
  <u waepon_type="ar" value_type="power" max="99" sort="3"/>
  <u weapon_type="sr" value_type="power" max="7"/>
  <u waepon_type="smg" value_type="speed" max="3"/>
</root>)");
    // The full list keeps every row, even those whose class or stat was not recognised; they just
    // cannot be found by the class or stat they were meant for.
    EXPECT_EQ(DataManager::GetWeaponUpgradeList().size(), 5u);
    EXPECT_EQ(DataManager::GetWeaponUpgradeList(WEAPON_DETAIL::AR).size(), 3u);
    const WeaponUpgradeData* power =
        DataManager::GetWeaponUpgradeData(WEAPON_DETAIL::AR, WEAPON_VALUE::POWER);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->_max, 10);  // the first row of a class and stat counts
    EXPECT_EQ(DataManager::GetWeaponUpgradeData(WEAPON_DETAIL::AR, WEAPON_VALUE::TIME)->_strEnd,
              "s");
    // A misspelt class attribute gives NONE; an unknown stat word gives NONE.
    EXPECT_EQ(DataManager::GetWeaponUpgradeList()[3]._weaponType, WEAPON_DETAIL::NONE);
    EXPECT_EQ(DataManager::GetWeaponUpgradeList()[4]._valueType, WEAPON_VALUE::NONE);
    EXPECT_EQ(DataManager::GetWeaponUpgradeData(WEAPON_DETAIL::SR, WEAPON_VALUE::POWER), nullptr);
    EXPECT_TRUE(DataManager::GetWeaponUpgradeList(WEAPON_DETAIL::HG).empty());
}

}  // namespace

namespace {

// A weapon that flies through units must also go through armour, and the
// other way round; a table that says one without the other is refused.
TEST(WeaponTablesPiercing, FlagAndAttributeMustAgree) {
    struct Case {
        const char* record;
        bool loads;
    };
    // The four cases are both present, the flag set to false, the attribute missing, and the flag
    // left out with the whole stats element. The last shows that a missing flag counts as false
    // and so disagrees with the attribute.
    const Case cases[] = {
        {R"(<weapon id="9" name="X" detail="sr"><attributes><attribute type="piercing"/></attributes><stats piercing_target="true"/></weapon>)",
         true},
        {R"(<weapon id="9" name="X" detail="sr"><attributes><attribute type="piercing"/></attributes><stats piercing_target="false"/></weapon>)",
         false},
        {R"(<weapon id="9" name="X" detail="sr"><stats piercing_target="true"/></weapon>)", false},
        {R"(<weapon id="9" name="X" detail="sr"><attributes><attribute type="piercing"/></attributes></weapon>)",
         false},
    };
    for (const Case& c : cases) {
        // Each case gets its own harness, so a refused table leaves nothing behind for the next
        // one.
        testsupport::EngineHarness h;
        std::string weapons = designtest::kBaseWeapons;
        weapons.insert(weapons.rfind("</weapons>"), c.record);
        designtest::WriteTables(h, {{"weapon", weapons}});
        EXPECT_EQ(DataManager::Initialize(), c.loads) << c.record;
        if (!c.loads) {
            // Looking for the word in the error makes sure the table was refused for this
            // disagreement and not for some other mistake in the record.
            EXPECT_NE(DataManager::GetLoadError().find("piercing"), std::string::npos)
                << DataManager::GetLoadError();
        }
    }
}

}  // namespace
