/*
 * Holds the XML tables as strings, writes them through the harness, and brings up the profile code
 * on top of them. The path runs one way: LoadTables writes the files and has DataManager and
 * StringManager read them, StartManagers starts the managers that work on that data, and
 * UserManager comes last with either a new or a stored profile. ProfileTest does these steps for
 * each test. A test that must control UserManager::Initialize itself calls LoadTables and
 * StartManagers with its own harness. The tables refer to each other by id and name, so an id
 * changed in one often has to change in another.
 */
#pragma once
// A small design data set for the profile tests and a fixture that loads it
// and starts the profile managers on a fresh headless engine.
//
// Weapons: the base weapon of every class (2101 ... 2108) plus a second base
// pistol 2110, the buyable AK 4101, the Richking skin's bonus AK 4201,
// the buyable Long_SR 4301 and the buyable HoneyBomb 2601.
// Skins: 0 Default, 2 Richking (bonus AK, and the mounted pistol), 4 Spike,
// 20 Farmer, 29 Goody. Emoticons 1, 2, 3 default; 10 (100 coins) and 11
// (101 coins) to buy.

#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_templates.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "match/play_manager.h"
#include "online/backend_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "profile/emoticon_manager.h"
#include "profile/profile_templates.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "profile/weapon_manager.h"
#include "tests/foundation/data/design_fixture.h"
#include "tests/support/engine_harness.h"

#include <gtest/gtest.h>

namespace profiletest {

// Weapon 4201 and skin 2 point at each other: this row's value="2" is the skin's id, and the
// skin's weapon_1 is this row's name, Golden_AK. Change them together. The ar class has three
// weapons (2104, 4101, 4201), so a test can tell which one is mounted. Rows such as 2105 have no
// stats element, so the loader must accept that as well.
inline constexpr const char* kWeapons = R"(<weapons>
  <weapon id="2101" name="Default_Pistol" detail="hg" get_type="none" type="range"><stats power="10" up="1" time="0.4" count="1" distance="20" headshot_rate="0.1" headshot_power="2" max_random_rotate="2"/></weapon>
  <weapon id="2102" name="Base_SMG" detail="smg" get_type="none" type="range"><stats power="8" time="0.1" count="1"/></weapon>
  <weapon id="2103" name="Base_SG" detail="sg" get_type="none" type="range"><stats power="10" time="0.8" count="6"/></weapon>
  <weapon id="2104" name="Base_AR" detail="ar" get_type="none" type="range"><stats power="12" time="0.5" count="1" headshot_rate="0.1"/></weapon>
  <weapon id="2105" name="Base_SR" detail="sr" get_type="none" type="range"/>
  <weapon id="2106" name="Grenade" detail="grenade" get_type="none" type="boom"><stats power="50" count="3" radius="4" distance="10"/></weapon>
  <weapon id="2107" name="RPG" detail="rpg" get_type="none" type="range"/>
  <weapon id="2108" name="Minigun" detail="minigun" get_type="none" type="range"/>
  <weapon id="2110" name="Spare_Pistol" detail="hg" get_type="none" type="range"/>
  <weapon id="4101" name="AK" detail="ar" get_type="food_buy" value="800" type="range"><stats power="15" time="0.2" count="1"/></weapon>
  <weapon id="4201" name="Golden_AK" detail="ar" get_type="skin_bonus" value="2" type="range"><stats power="20" time="0.2" count="1"/></weapon>
  <weapon id="4301" name="Long_SR" detail="sr" get_type="food_buy" value="1000" type="range"/>
  <weapon id="2601" name="HoneyBomb" detail="grenade" get_type="food_buy" value="500" type="boom"><stats power="5" count="2"/></weapon>
</weapons>)";

// The two weapon fields hold different kinds of text: weapon_1 is a weapon name from kWeapons,
// weapon_2 a detail such as hg. Only Richking fills them, so wearing any other skin of this table
// brings no weapon with it.
inline constexpr const char* kSkins = R"(<skins>
  <skin id="0" name="Default" gender="male" weapon_1="" weapon_2=""><resource icon="Icon/Skin/skin_default"/><hit_sound_list/></skin>
  <skin id="2" name="Richking" gender="male" weapon_1="Golden_AK" weapon_2="hg"><resource icon="Icon/Skin/skin_richking"/><hit_sound_list/></skin>
  <skin id="4" name="Spike" gender="male" weapon_1="" weapon_2="" value="7"><resource/><hit_sound_list/></skin>
  <skin id="20" name="Farmer" gender="male" weapon_1="" weapon_2="" value="2"><resource/><hit_sound_list/></skin>
  <skin id="29" name="Goody" gender="male" weapon_1="" weapon_2="" value="5"><resource/><hit_sound_list/></skin>
</skins>)";

// The value at a level is start + add * (level - 1). For ad_bonus that is 10 at level 1 and 15 at
// level 2, and the expected rewards in the progress tests are worked out from these numbers, so
// they break when start or add changes.
inline constexpr const char* kAbilities = R"(<abilities>
  <ability id="1" name="hp" max="10" start="5" add="5" cost="300" val_1="150" val_2="1.3" sort="1"/>
  <ability id="2" name="ad_bonus" max="5" start="10" add="5" cost="300" val_1="150" val_2="1.3" sort="2"/>
  <ability id="3" name="headshot_damage" max="5" start="0.1" add="0.1" cost="300" val_1="150" val_2="1.3" sort="3"/>
  <ability id="4" name="hg_power" max="5" start="1" add="1" cost="300" val_1="150" val_2="1.3" sort="4"/>
  <ability id="5" name="ar" max="5" start="1" add="1" cost="300" val_1="150" val_2="1.3" sort="5"/>
</abilities>)";

// Uses the same ids and names as kAbilities for hp and ad_bonus but other numbers (hp adds 20
// here, 5 there), so a value taken from the wrong table shows up in a test.
inline constexpr const char* kZombieAbilities = R"(<abilities>
  <ability id="1" name="hp" max="10" start="20" add="20" cost="100" val_1="50" val_2="1.3" sort="1"/>
  <ability id="2" name="ad_bonus" max="3" start="1" add="1" cost="100" val_1="50" val_2="1.3" sort="2"/>
</abilities>)";

// A row is told apart by waepon_type and value_type together: ar has both a power and a time row.
// The sort numbers start again at 1 for each weapon type.
inline constexpr const char* kUpgrades = R"(<weapon_upgrades>
  <upgrade waepon_type="hg" value_type="power" max="5" start="1" add="1" cost="100" val_1="10" val_2="1" sort="1"/>
  <upgrade waepon_type="ar" value_type="power" max="10" start="2" add="2" cost="100" val_1="10" val_2="1" sort="1"/>
  <upgrade waepon_type="ar" value_type="time" max="5" start="10" add="5" cost="100" val_1="10" val_2="1" sort="2"/>
</weapon_upgrades>)";

// The two emoticons for sale cost one coin more or less than each other, so a balance of 100 pays
// for 10 and falls just short for 11.
inline constexpr const char* kEmoticons = R"(<emoticons>
  <emoticon id="1" type="default" icon="e1" cost="0"/>
  <emoticon id="2" type="default" icon="e2" cost="0"/>
  <emoticon id="3" type="default" icon="e3" cost="0"/>
  <emoticon id="10" type="buy" icon="e10" cost="100"/>
  <emoticon id="11" type="buy" icon="e11" cost="101"/>
</emoticons>)";

inline constexpr const char* kAchievements = R"(<achievements>
  <achievement id="1" name="zombie_kill" count_t="count" value="10" reward="100"/>
  <achievement id="2" name="single_high_point" count_t="high" value="500" reward="200"/>
  <achievement id="5" name="food" count_t="count" value="1000" reward="300"/>
</achievements>)";

inline constexpr const char* kShop = R"(<shop>
  <shop index="1" tab="human" cost="1" value="1000" bonus="0" p_id="coin_1" one_pid="coin_1"/>
  <shop index="11" tab="human" cost="3" value="3000" bonus="0" p_id="pack_11" one_pid="pack_11"/>
  <shop index="12" tab="human" cost="5" value="5000" bonus="0" p_id="pack_12" one_pid="pack_12"/>
</shop>)";

// Only the en column holds real words. The others are single letters, so text taken from the wrong
// language cannot match what a test expects. The [a] in get_skin is replaced by the skin's name,
// found under "skin_" plus its id: skin 2 gives "You got Richking!".
inline constexpr const char* kStrings = R"(<strings>
  <string id="get_skin" kr="k" jp="j" cn="c" tw="t" en="You got [a]!"/>
  <string id="skin_2" kr="k" jp="j" cn="c" tw="t" en="Richking"/>
  <string id="push_title" kr="k" jp="j" cn="c" tw="t" en="Ashfallow"/>
  <string id="push_message" kr="k" jp="j" cn="c" tw="t" en="Come back and play!"/>
</strings>)";

// Writes the tables (events as given) and loads them.
inline void LoadTables(testsupport::EngineHarness& h, const std::string& events = "<events/>",
                       const std::string& etc = designtest::kRequiredEtc) {
    // All files must be on disk before the two Initialize calls below, which read them.
    designtest::WriteTables(h, {{"weapon", kWeapons},
                                {"skin", kSkins},
                                {"ability", kAbilities},
                                {"zombie_ability", kZombieAbilities},
                                {"weapon_upgrade", kUpgrades},
                                {"emoticon", kEmoticons},
                                {"achievement", kAchievements},
                                {"shop", kShop},
                                {"event", events},
                                {"etc", etc}});
    h.WriteData("Data/string.xml", kStrings);
    // ASSERT_TRUE needs a function that returns void. A failure leaves this function only, and the
    // message carries the loader's own error text.
    ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    ASSERT_TRUE(StringManager::Initialize());
}

// UserManager is left out on purpose: its Initialize takes the choice between a new profile and
// the stored one, so each caller makes that call itself afterwards.
inline void StartManagers() {
    EmoticonManager::Initialize();
    AbilityManager::Initialize();
    SkinManager::Initialize();
    WeaponManager::Initialize();
    AchievementManager::Initialize();
    BackendManager::Initialize();
    PopupManager::Initialize();
}

// The play type the profile sees: the match settings'.
inline void UsePlayType(PLAY_TYPE type) {
    PlayManager::Initialize();
    PlayManager::SetPlayType(type);
}

// The newest shown popup's message component, or null.
inline OkCancelUI* TopPopup() {
    // The newest popup is taken to be the one with the highest canvas order, not the last one
    // found: of orders 3, 5 and 4 the popup at 5 wins. Starting at -1 lets a canvas at 0 count. On
    // a tie the first one found stays, and a popup without a canvas is passed over.
    OkCancelUI* top = nullptr;
    int order = -1;
    for (auto* ui : engine::FindObjectsOfType<OkCancelUI>()) {
        auto* canvas = ui->gameObject()->GetComponent<engine::Canvas>();
        if (canvas && canvas->sortingOrder() > order) {
            order = canvas->sortingOrder();
            top = ui;
        }
    }
    return top;
}

// A harness with the test tables loaded and the managers started, the play
// type HUMAN and a new profile (or the one in the save folder).
class ProfileTest : public ::testing::Test {
protected:
    // The templates are registered first, so they are in place when a reward opens its popup. The
    // tables must be loaded before the managers start, and the play type is set before the profile
    // is.
    void SetUp() override {
        RegisterPopupTemplates();
        RegisterProfileTemplates();
        LoadTables(h, Events(), Etc());
        StartManagers();
        UsePlayType(PLAY_TYPE::HUMAN);
        UserManager::Initialize(loadAtStart);
        // A cleared profile has _saveCount at 0, which the tests that count saves rely on. With
        // loadAtStart the call is skipped, since it would throw away what was just loaded.
        if (!loadAtStart) UserManager::Clear();
    }
    // Events and Etc are called from SetUp, not from a constructor, so an override in a derived
    // fixture is the one that runs.
    virtual std::string Events() { return "<events/>"; }
    virtual std::string Etc() { return designtest::kRequiredEtc; }

    // The decoded text of a stored file in the save folder ("" when absent).
    std::string StoredText(const std::string& file) {
        // Any failed read gives "", not just a missing file. Use SaveFileExists to tell the two
        // apart.
        StoredFileRead r = Util::ReadStoredFile(file);
        return r.ok() ? r.text : "";
    }
    bool SaveFileExists(const std::string& file) {
        // Looks only for the file, without decoding it, so it is also true for a file that
        // StoredText cannot read.
        return std::filesystem::exists(h.saveDir() / file);
    }

    // GoogleTest builds a new fixture object for each test, so each one gets its own harness. The
    // harness is built before a derived constructor runs; such a constructor can put files in the
    // save folder or set loadAtStart before SetUp uses them.
    testsupport::EngineHarness h;
    // Starts the profile as the game does, from the save folder, instead of
    // with a new profile.
    bool loadAtStart = false;
};

}  // namespace profiletest
