/*
 * Fills a new profile through the managers' own calls and spells out the document it must save to.
 * The two functions belong together: a change to a value, an attribute, the element order or a
 * number format in one needs the same change in the other. The save count is the one part of the
 * text that varies. Other tests also take the text as a valid profile and edit single values in
 * it.
 */
#pragma once
// One fully populated profile over the test tables (profile_fixture.h), and
// the exact line it saves to.

#include <string>

#include "online/backend_manager.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "profile/emoticon_manager.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "profile/weapon_manager.h"

namespace profiletest {

// Also written out literally at the start of GoldenText, so both have to change together.
inline constexpr const char* kGoldenId = "0123456789abcdef0123456789abcdef";
// Holds the characters XML treats specially. The saved text escapes the quotes, the less-than sign
// and the ampersand but leaves the greater-than sign as it is.
inline constexpr const char* kGoldenNick = "Ann \"the <best>\" & co";

// From a new profile; saves twice (the room name saves by itself).
inline void PopulateGoldenProfile() {
    BackendManager::_uniqueID = kGoldenId;
    UserManager::SetNickname(kGoldenNick);
    // Too large for 32 bits, so a narrowed food count would show in the text.
    UserManager::AddFood(1234567890123);
    UserManager::_tutorialFinish = true;
    for (int i = 0; i < 3; ++i) UserManager::AddPlayCount();
    *UserManager::_adTime = {1000, 2000, 3000};
    UserManager::SetADLevel(2);
    UserManager::SetADExp(4);
    UserManager::AddKillCount(5);
    UserManager::AddZombieKillCount(20);
    UserManager::AddPlayTime(123.25f);
    // Experience starts at 1000 in each mode, so the three calls save 1100, 990 and 1200.
    UserManager::AddExp(MAIN_MODE::SOLO, 100);
    UserManager::AddExp(MAIN_MODE::TEAM, -10);
    UserManager::AddExp(MAIN_MODE::ZOMBIE, 200);
    // The result is dropped. The call is here for what it leaves in the profile, as nothing else
    // in this function deals with the reward time or the connect count.
    UserManager::IsTodayPlay();
    UserManager::SetRoomName("den");
    UserManager::_seasonEvent = true;
    UserManager::SetStageScore(300);
    UserManager::AddWeaponKillCount(WEAPON_DETAIL::AR, 7);
    UserManager::AddWeaponKillCount(WEAPON_DETAIL::GRENADE, 2);
    UserManager::AddZombieFood(55);
    UserManager::AddZombiePlayCount();
    UserManager::AddZombieModeKillCount(2);
    UserManager::AddZombieModeTamingCount(3);
    // Saved with seven significant digits as 1.234568E+07, whereas the same number as a stage
    // score below is written in full.
    UserManager::AddZombieModePlayTime(12345678.0f);
    UserManager::SetZombieModeStageScore(12345678);

    EmoticonManager::Collect(10);
    // The order matters: 10 takes the fourth slot while the first three are full, and unmounting 2
    // then leaves -1 at index 1. The other way round, 10 would land in the gap.
    EmoticonManager::Mount(10);
    EmoticonManager::Unmount(2);

    AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::PLAYER_HP);
    AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::PLAYER_HP);
    // Saved twice over: as ability 23 at level 3 and as level 3 of upgrade 1 for weapon type 1.
    for (int i = 0; i < 3; ++i) AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::HG_POWER);
    AbilityManager::LevelUp(PLAY_TYPE::ZOMBIE, ABILITY::PLAYER_HP);

    SkinManager::Collect(2);
    // The skin's weapon, 4201, is saved as mounted for type 4 but does not appear among the
    // collected weapons.
    SkinManager::Mount(2);  // mounts the skin's Golden_AK in AR

    WeaponManager::Collect(4301);
    WeaponManager::Mount(4301);
    WeaponManager::SetUpgradeLevel(WEAPON_DETAIL::AR, WEAPON_VALUE::TIME, 2);
    // A level of 0 set here is written out as lv="0", unlike an ability level of 0. The upgrades
    // are saved in the order they were set, so type 2 comes before type 1.
    WeaponManager::SetUpgradeLevel(WEAPON_DETAIL::AR, WEAPON_VALUE::POWER, 0);

    AchievementManager::Add(ACHIEVEMENT_TYPE::ZOMBIE_KILL, 4);
    UserManager::Save();
}

// The document the golden profile saves, with its save count.
inline std::string GoldenText(int saveCount) {
    // The first raw string ends in an opening quote for s_count, and the piece after the number
    // starts with the closing one. The pieces join into a single line, so blanks between
    // attributes have to stand inside them.
    return std::string(R"(<save><info uid="0123456789abcdef0123456789abcdef" s_count=")") +
           std::to_string(saveCount) +
           R"(" food="1234567890123" tut="True" review="False" play="3" ad_time="1000" ad_lv="2" )"
           R"(ad_exp="4" kc="5" bkc="5" zkc="20" pt="123.25" nick="Ann &quot;the &lt;best>&quot; &amp; co" )"
           R"(exp="1100" exp_team="990" remove_ad="False" reward_time="63902822400" connect_count="1" )"
           R"(room="den" s_event="True" bpt="123.25" bss="300" btss="0" bzk="20" hgk="0" bhgk="0" )"
           R"(smgk="0" bsmgk="0" ark="7" bark="7" sgk="0" bsgk="0" srk="0" bsrk="0" rpgk="0" brpgk="0" )"
           R"(mink="0" bmink="0" gnk="2" bgnk="2" skin="2"/>)"
           R"(<z_info z_exp="1200" z_food="55" z_play="1" z_kc="2" z_bkc="2" z_tm="3" z_btm="3" )"
           R"(z_pt="1.234568E+07" z_bpt="1.234568E+07" z_bss="12345678" ad_time_1="2000" ad_time_2="3000"/>)"
           R"(<emoticon_list><emoticon id="1"/><emoticon id="2"/><emoticon id="3"/><emoticon id="10"/></emoticon_list>)"
           R"(<emoticon_slot_list max="4"><emoticon id="1"/><emoticon id="-1"/><emoticon id="3"/><emoticon id="10"/></emoticon_slot_list>)"
           R"(<ability_list><ability id="6" lv="2"/><ability id="23" lv="3"/></ability_list>)"
           R"(<zombie_ability_list><ability id="6" lv="1"/></zombie_ability_list>)"
           R"(<skin_list><skin id="0"/><skin id="2"/></skin_list>)"
           R"(<weapon_list><weapon type="1" id="2101"/><weapon type="2" id="2102"/><weapon type="3" id="2103"/>)"
           R"(<weapon type="4" id="4201"/><weapon type="5" id="4301"/><weapon type="6" id="2106"/>)"
           R"(<weapon type="7" id="2107"/><weapon type="8" id="2108"/></weapon_list>)"
           R"(<weapon_upgrade_list><weapon_upgrade type="1"><upgrade_level type="1" lv="3"/></weapon_upgrade>)"
           R"(<weapon_upgrade type="4"><upgrade_level type="2" lv="2"/><upgrade_level type="1" lv="0"/></weapon_upgrade>)"
           R"(</weapon_upgrade_list>)"
           R"(<collected_weapon_list><weapon id="2101"/><weapon id="2102"/><weapon id="2103"/><weapon id="2104"/>)"
           R"(<weapon id="2105"/><weapon id="2106"/><weapon id="2107"/><weapon id="2108"/><weapon id="2110"/>)"
           R"(<weapon id="4301"/></collected_weapon_list>)"
           R"(<achievement id="1" count="4" received="False"/></save>)";
}

}  // namespace profiletest
