/*
 * Runs the character side of the design data through DataManager: items, skins, abilities,
 * inventory and zombies. The tests write small XML tables into the harness, initialize DataManager
 * and then compare lookups with the rows they wrote. Most of the interest lies in the fallbacks:
 * unknown words, missing sound files, repeated rows and ids with gaps. Files that a table refers
 * to are written before loading, and the loaded records are reached through DataManager's static
 * functions, so the harness has to outlive the lookups. The skin weapon test also needs
 * WeaponManager, which is brought up only after the tables are loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/data/data_manager.h"
#include "profile/weapon_manager.h"
#include "tests/foundation/data/design_fixture.h"

namespace {

// Holds one harness for the whole test body. gtest builds a new fixture object for each TEST_F, so
// a test starts with its own harness and has to call Load before it looks up a record.
class CharacterTables : public ::testing::Test {
protected:
    // Tables not named in the argument get the defaults of design_fixture.h, so a test spells out
    // just the rows it is about. The return type has to stay void, because ASSERT_TRUE expands to
    // a plain return.
    void Load(const std::map<std::string, std::string>& tables) {
        designtest::WriteTables(h, tables);
        ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    }
    testsupport::EngineHarness h;
};

TEST_F(CharacterTables, ItemLookupsScanEveryRecord) {
    // The clip file has to be there before Load. The row says "pickup_gun" and the record's path
    // is "Sound/pickup_gun", so the table leaves out the folder and the extension.
    h.WriteData("Sound/pickup_gun.wav", "RIFF");
    // Ids 1, 2, 3, 5, 6 and 7 leave out 4 and run past the count of six, which would expose a
    // lookup that uses the id as a position or stops at the count.
    Load({{"item", R"(<root>
  <item id="1" type="weapon" name="smg" zombie="5" special_zombie="3" dropbox="2" player="4" treasure_zombie="1"
        chickenbox="0" min="1" max="1" pickup_sound="pickup_gun"/>
  <item id="2" type="consumable" name="heal" min="1" max="3"/>
  <item id="3" type="equipment" name="rpg"/>
  <item id="5" type="weapon" name="ar"/>
  <item id="6" type="Weapon" name="sr"/>
  <item id="7" type="consumable" name="food_zombie"/>
</root>)"}});
    const ItemData* smg = DataManager::GetItemData(1);
    ASSERT_NE(smg, nullptr);
    EXPECT_EQ(smg->_type, ITEM_TYPE::WEAPON);
    EXPECT_EQ(smg->_specialZombie, 3);
    EXPECT_EQ(smg->_treasureZombie, 1);
    ASSERT_NE(smg->_pickUpSound, nullptr);
    EXPECT_EQ(smg->_pickUpSound->path(), "Sound/pickup_gun");
    // The heal row has no pickup_sound, which gives a null clip and not a failed load.
    EXPECT_EQ(DataManager::GetItemData(2)->_pickUpSound, nullptr);

    // Ids need not run 1..count: the item with id 5 of six records is found
    // by name and by class too.
    EXPECT_EQ(DataManager::GetItemCount(), 6);
    EXPECT_EQ(DataManager::GetItemData("ar"), DataManager::GetItemData(5));
    EXPECT_EQ(DataManager::FindItemData("ar"), 5);
    // 0 means not found here, so a table should not use 0 as a real item id.
    EXPECT_EQ(DataManager::FindItemData("nothing"), 0);
    EXPECT_EQ(DataManager::GetItemData(WEAPON_DETAIL::AR)->_id, 5);
    EXPECT_EQ(DataManager::GetItemData(WEAPON_DETAIL::SMG)->_id, 1);
    // Class lookups want a weapon item of the class's own name.
    EXPECT_EQ(DataManager::GetItemData(WEAPON_DETAIL::RPG),
              nullptr);  // "rpg" is not of type weapon here
    EXPECT_EQ(DataManager::GetItemData(WEAPON_DETAIL::SR), nullptr);  // "Weapon" is no type word
    // No row is named after these two classes, so the result is null and not some other weapon
    // item.
    EXPECT_EQ(DataManager::GetItemData(WEAPON_DETAIL::HG), nullptr);
    EXPECT_EQ(DataManager::GetItemData(WEAPON_DETAIL::GRENADE), nullptr);

    EXPECT_TRUE(DataManager::IsFoodItemData(DataManager::GetItemData("food_zombie")));
    EXPECT_FALSE(DataManager::IsFoodItemData(DataManager::GetItemData("heal")));
    EXPECT_FALSE(DataManager::IsFoodItemData(nullptr));
    // The rpg row is of type equipment: it counts as special although the class lookup above
    // refuses it for not being a weapon.
    EXPECT_TRUE(DataManager::IsSpecialItemData(DataManager::GetItemData("rpg")));
    EXPECT_FALSE(DataManager::IsSpecialItemData(DataManager::GetItemData("ar")));
}

// Shared by three tests, so a changed row affects them all. Skin 1 has a Chinese resource and one
// clip path without a file, skin 2 has no Chinese resource and an empty sound list, and skin 3 has
// a name and a gender the loader does not know.
constexpr const char* kSkins = R"(<root>
  <skin id="1" name="Default" gender="male" weapon_1="" weapon_2="" cost="0" value="0" sort="3" get_type="none">
    <resource prefab="Prefab/Body/Default" icon="skin_default"/>
    <resource_cn prefab="Prefab/Body/Default_cn" icon="skin_default_cn"/>
    <hit_sound_list><clip path="Sound/Hit/male_1"/><clip path="Sound/Hit/none"/></hit_sound_list>
  </skin>
  <skin id="2" name="Richking" gender="female" weapon_1="Golden_AK" weapon_2="hg" cost="2500" value="10" sort="1"
        get_type="food_buy" hide="true">
    <resource prefab="Prefab/Body/Richking" icon="skin_richking"/>
    <hit_sound_list/>
  </skin>
  <skin id="3" name="Superhero" gender="other" sort="2" get_type="ad_reward">
    <resource prefab="Prefab/Body/X" icon="x"/>
    <hit_sound_list/>
  </skin>
</root>)";

TEST_F(CharacterTables, Skins) {
    // Has to exist before Load, since the messages checked below are logged while the skin table
    // is read.
    testsupport::LogCapture log;
    // Only male_1 gets a file; the second path in the list of skin 1 is left without one on
    // purpose.
    h.WriteData("Sound/Hit/male_1.wav", "RIFF");
    Load({{"skin", kSkins}});
    const SkinData* def = DataManager::GetSkinData(1);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->_prefab, "Prefab/Body/Default");  // not a Chinese device
    EXPECT_EQ(def->_icon, "skin_default");
    ASSERT_EQ(def->_hitClips.size(), 2u);
    EXPECT_NE(def->_hitClips[0], nullptr);
    EXPECT_EQ(def->_hitClips[1], nullptr);  // a missing clip keeps its place

    const SkinData* rich = DataManager::GetSkinData(SKIN::RICHKING);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->_id, 2);
    EXPECT_EQ(rich->_gender, GENDER::FEMALE);
    // A hidden skin is still stored and found; the flag is only carried in the record.
    EXPECT_TRUE(rich->_hide);
    EXPECT_FLOAT_EQ(rich->_value, 10.0f);
    EXPECT_EQ(rich->_getType, GET_TYPE::FOOD_BUY);

    const SkinData* odd = DataManager::GetSkinData(3);
    // Unknown words do not fail the load. Superhero becomes DEFAULT and "other" becomes MALE, and
    // each leaves a log line. The table therefore holds two DEFAULT skins, ids 1 and 3, which the
    // lookup by kind below has to choose between.
    EXPECT_EQ(odd->_type, SKIN::DEFAULT);
    EXPECT_EQ(odd->_gender, GENDER::MALE);
    // The search is for exact text, so it has to be spelled just as the loader logs it.
    EXPECT_TRUE(log.Contains("Unkown skin Superhero"));
    EXPECT_TRUE(log.Contains("Unkown gender other"));
    // The first skin of a kind in table order.
    EXPECT_EQ(DataManager::GetSkinData(SKIN::DEFAULT)->_id, 1);
    EXPECT_EQ(DataManager::GetSkinData(SKIN::MAID), nullptr);

    std::vector<const SkinData*> sorted;
    // The loop variable is a reference so that the stored pointers lead into the dictionary; with
    // a copy they would dangle after each pass.
    for (const auto& e : DataManager::GetSkinDic()) sorted.push_back(&e.value);
    // SkinDataSort puts low sort values first: skins 1, 2 and 3 have 3, 1 and 2, which gives the
    // order 2, 3, 1.
    std::sort(sorted.begin(), sorted.end(), SkinDataSort());
    EXPECT_EQ(sorted[0]->_id, 2);
    EXPECT_EQ(sorted[2]->_id, 1);
}

// A plain TEST, because the language has to be set in the options before the harness is built,
// while the fixture builds its harness with the defaults.
TEST(ChineseCharacterTables, SkinsTakeTheChineseResourceWhenTheyHaveOne) {
    testsupport::HarnessOptions chinese;
    chinese.language = engine::SystemLanguage::ChineseTraditional;
    testsupport::EngineHarness h(chinese);
    testsupport::LogCapture log;
    designtest::WriteTables(h, {{"skin", kSkins}});
    ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    EXPECT_EQ(DataManager::GetSkinData(1)->_prefab, "Prefab/Body/Default_cn");
    EXPECT_EQ(DataManager::GetSkinData(1)->_icon, "skin_default_cn");
    // Skin 2 has no resource_cn element, so the common resource is used even on a Chinese device.
    EXPECT_EQ(DataManager::GetSkinData(2)->_prefab, "Prefab/Body/Richking");
}

TEST_F(CharacterTables, SkinWeaponIsTheMountedWeaponOfTheEntrysClass) {
    // Golden_AK is added before the closing tag so that the name in weapon_1 of skin 2 resolves to
    // a weapon of class AR. The base weapons stay in the table because they are what a new profile
    // mounts.
    std::string weapons = designtest::kBaseWeapons;
    weapons.insert(
        weapons.rfind("</weapons>"),
        R"(<weapon id="4201" name="Golden_AK" detail="ar" get_type="skin_bonus" value="2"/>)");
    Load({{"skin", kSkins}, {"weapon", weapons}});
    const SkinData* rich = DataManager::GetSkinData(2);
    // Without a profile nothing is mounted.
    EXPECT_EQ(rich->GetWeapon(0), nullptr);

    // A new profile mounts the base weapon of every class.
    WeaponManager::Initialize();
    WeaponManager::Clear();
    struct Case {
        int slot;
        WEAPON_DETAIL asked;
    };
    // Slot 1 reads weapon_2 ("hg", a class word); any other slot reads
    // weapon_1 (a weapon name, whose class counts).
    for (Case c :
         {Case{0, WEAPON_DETAIL::AR}, Case{2, WEAPON_DETAIL::AR}, Case{1, WEAPON_DETAIL::HG}}) {
        const WeaponData* w = rich->GetWeapon(c.slot);
        ASSERT_NE(w, nullptr) << c.slot;
        EXPECT_EQ(w->_detail, c.asked) << c.slot;
        // Compares pointers, so GetWeapon has to hand out the very record WeaponManager has
        // mounted and not an equal one.
        EXPECT_EQ(w, WeaponManager::GetMountedData(c.asked)) << c.slot;
        EXPECT_TRUE(w->IsBaseWeapon()) << c.slot;  // the mounted one, not the skin's own
    }
    // An entry that is neither a weapon nor a class word has no class to mount.
    EXPECT_EQ(DataManager::GetSkinData(1)->GetWeapon(0), nullptr);
}

TEST_F(CharacterTables, Abilities) {
    // Rows are keyed by the kind their name stands for and not by id: ids 2 and 4 are both "hp"
    // and end up as one entry. Four rows thus give three entries: speed, hp and NONE.
    Load({{"ability", R"(<root>
  <a id="1" name="speed" icon="ability_speed" max="10" start="0.9" add="0.9" cost="100" val_1="50" val_2="1.1" str_end="%" sort="2"/>
  <a id="2" name="hp" icon="ability_hp" max="5" start="10" add="5" sort="1"/>
  <a id="3" name="block" icon="x"/>
  <a id="4" name="hp" icon="ability_hp2" max="8" start="10" add="5" sort="1"/>
</root>)"},
          {"zombie_ability",
           R"(<root><a id="1" name="acid_damage" icon="z" max="3" start="5" add="5"/></root>)"}});
    const AbilityData* speed = DataManager::GetHumanAbilityData(ABILITY::PLAYER_SPEED);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->_icon, "Icon/ability_speed");
    EXPECT_EQ(speed->_strEnd, "%");
    // The name column only selects the kind; the record's own name stays empty.
    EXPECT_TRUE(speed->_name.empty());
    EXPECT_EQ(speed->GetCost(2), 250);
    // A repeated kind replaces the earlier row in its place; an unknown word
    // ("block" has none) is stored under NONE.
    EXPECT_EQ(DataManager::GetHumanAbilityData(ABILITY::PLAYER_HP)->_max, 8);
    EXPECT_EQ(DataManager::GetHumanAbilityDic().size(), 3u);
    EXPECT_EQ(DataManager::GetHumanAbilityDic().at(1).key, ABILITY::PLAYER_HP);
    EXPECT_NE(DataManager::GetHumanAbilityData(ABILITY::NONE), nullptr);
    EXPECT_EQ(DataManager::GetHumanAbilityData(ABILITY::BLOCK), nullptr);
    // Human and zombie abilities are kept apart, so a kind present in one table is not found
    // through the other's lookup.
    EXPECT_NE(DataManager::GetZombieAbilityData(ABILITY::ACID_DAMAGE), nullptr);
    EXPECT_EQ(DataManager::GetZombieAbilityData(ABILITY::PLAYER_SPEED), nullptr);
}

// Needs no harness or tables, since the values are worked out from the record's own fields.
TEST(AbilityRecord, ValuesAndViewValue) {
    AbilityData a;
    a._type = ABILITY::PLAYER_SPEED;
    a._start = 1, a._add = 2;
    // Level 0 gives 0 and not the start value. From level 1 on, one step is added per further
    // level: level 5 gives 1 + 4 * 2 = 9.
    EXPECT_EQ(a.GetValue(0), 0.0f);
    EXPECT_EQ(a.GetValue(5), 9.0f);
    // The shown value is one higher than the real one only for human speed; the same record seen
    // as a zombie, or with the kind set to hp, shows the plain 9.
    EXPECT_FLOAT_EQ(a.GetViewValue(PLAY_TYPE::HUMAN, 5), 10.0f);
    EXPECT_FLOAT_EQ(a.GetViewValue(PLAY_TYPE::ZOMBIE, 5), 9.0f);
    a._type = ABILITY::PLAYER_HP;
    EXPECT_FLOAT_EQ(a.GetViewValue(PLAY_TYPE::HUMAN, 5), 9.0f);
}

TEST_F(CharacterTables, Inventory) {
    // Unlike the item table, this one gives the sound path with its folder. The effect sound has
    // no file, which leaves a null clip in a record that is otherwise complete.
    h.WriteData("Sound/Item/heal_cast.wav", "RIFF");
    Load({{"inventory", R"(<root>
  <i id="1" name="heal" value="75" limit="75" cast_time="4">
    <resource effect="Prefab/Effect/FX_Heal" icon="icon_heal"/>
    <sound cast_sound="Sound/Item/heal_cast" effect_sound="Sound/Item/none"/>
  </i>
  <i id="2" name="shoes" value="0.5"/>
  <i id="3" name="Boots" value="9"/>
</root>)"}});
    const InventoryData* heal = DataManager::GetInventoryData(INVENTORY::HEAL);
    ASSERT_NE(heal, nullptr);
    EXPECT_FLOAT_EQ(heal->_castTIme, 4.0f);
    EXPECT_EQ(heal->_effect.path(), "Prefab/Effect/FX_Heal");
    EXPECT_EQ(heal->_icon, "icon_heal");
    EXPECT_NE(heal->_castSound, nullptr);
    EXPECT_EQ(heal->_effectSound, nullptr);
    EXPECT_FLOAT_EQ(DataManager::GetInventoryData(INVENTORY::SHOES)->_value, 0.5f);
    // An unknown word lands on HELMET.
    EXPECT_EQ(DataManager::GetInventoryData(INVENTORY::HELMET)->_name, "Boots");
    // No row maps to BOMB, so the lookup gives null and does not fall back to HELMET as an unknown
    // word does.
    EXPECT_EQ(DataManager::GetInventoryData(INVENTORY::BOMB), nullptr);
}

TEST_F(CharacterTables, ZombiesByKind) {
    // The base weapons are kept and ZombieHand is added, so that one zombie can resolve its weapon
    // by name while Claws stays unknown.
    std::string weapons = designtest::kBaseWeapons;
    weapons.insert(weapons.rfind("</weapons>"),
                   R"(<weapon id="9001" name="ZombieHand" type="melee"/>)");
    // Id 1 is used by both a normal and a special zombie. That is allowed because each kind has
    // its own map.
    Load({{"weapon", weapons}, {"zombie", R"(<root>
  <z id="1" type="normal" weapon="ZombieHand" name="Walker" power="8" hp="60" speed="2.5"/>
  <z id="2" type="normal" weapon="Claws" name="Runner" power="6" hp="40" speed="4"/>
  <z id="1" type="special" weapon="ZombieHand" name="Brute" power="20" hp="300" speed="2"/>
  <z id="3" type="special" name="Spitter"/>
  <z id="4" type="mutant" name="Odd"/>
</root>)"}});
    const ZombieData* walker = DataManager::GetZombieData(1);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->_name, "Walker");  // NORMAL before SPECIAL
    EXPECT_EQ(walker->_weapon, DataManager::GetWeaponData("ZombieHand"));
    // A weapon name that is not in the weapon table leaves a null pointer and does not fail the
    // load, so users of the record have to expect null.
    EXPECT_EQ(DataManager::GetZombieData(2)->_weapon, nullptr);
    EXPECT_EQ(DataManager::GetZombieData(3)->_type, ZOMBIE_TYPE::SPECIAL);
    EXPECT_EQ(DataManager::GetZombieData(4)->_type, ZOMBIE_TYPE::NORMAL);  // unknown kind word
    EXPECT_EQ(DataManager::GetZombieData(99), nullptr);

    // Draws are uniform over the kind's map in table order.
    h.engine().randomSource().OverrideForTests([] { return uint64_t{1}; });
    EXPECT_EQ(DataManager::GetRandomZombieData(ZOMBIE_TYPE::SPECIAL)->_name, "Spitter");
    EXPECT_EQ(DataManager::GetRandomZombieData(ZOMBIE_TYPE::NORMAL)->_name, "Runner");
    // A kind without entries gives null; there is nothing to draw from.
    EXPECT_EQ(DataManager::GetRandomZombieData(ZOMBIE_TYPE::TREASURE), nullptr);
}

}  // namespace
