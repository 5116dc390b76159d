#pragma once
// A small complete set of design tables for tests: every table present, a
// base weapon for each class and the required tuning values. A test replaces
// the tables it is about and loads.

#include <map>
#include <string>

#include "tests/support/engine_harness.h"

namespace designtest {

// Base weapons of every class (ids 2101..2108), nothing else.
inline constexpr const char* kBaseWeapons = R"(<weapons>
  <weapon id="2101" name="Default_Pistol" detail="hg" get_type="none" type="range"><stats power="10" up="1" time="0.4" count="1"/></weapon>
  <weapon id="2102" name="Base_SMG" detail="smg" get_type="none" type="range"/>
  <weapon id="2103" name="Base_SG" detail="sg" get_type="none" type="range"/>
  <weapon id="2104" name="Base_AR" detail="ar" get_type="none" type="range"/>
  <weapon id="2105" name="Base_SR" detail="sr" get_type="none" type="range"/>
  <weapon id="2106" name="Grenade" detail="grenade" get_type="none" type="boom"/>
  <weapon id="2107" name="RPG" detail="rpg" get_type="none" type="range"/>
  <weapon id="2108" name="Minigun" detail="minigun" get_type="none" type="range"/>
</weapons>)";

inline constexpr const char* kRequiredEtc = R"(<etc>
  <etc name="ad_level_bonus" val_1="5"/>
  <etc name="bot_level_exp" val_1="1100" val_2="1400"/>
  <etc name="player_hp" val_1="100"/>
  <etc name="reposition_coin" val_1="50" val_2="2"/>
  <etc name="ship_delay" val_1="300" val_2="240"/>
  <etc name="team_carry_point" val_1="300"/>
  <etc name="team_player_kill_point" val_1="100"/>
  <etc name="team_special_kill_point" val_1="50"/>
  <etc name="team_zombie_kill_point" val_1="10"/>
  <etc name="today_reward" val_1="100" val_2="7"/>
  <etc name="today_reward_add" val_1="50"/>
  <etc name="treasure_zombie_time" val_1="120" val_2="10"/>
</etc>)";

inline const char* const kTableNames[] = {
    "weapon",  "weapon_upgrade", "item", "skin", "ability", "zombie_ability", "inventory", "zombie",
    "mission", "achievement",    "etc",  "bot",  "shop",    "emoticon",       "event",
};

// Writes all fifteen tables; `tables` maps a table name ("weapon") to the
// text that replaces the default.
inline void WriteTables(testsupport::EngineHarness& h,
                        const std::map<std::string, std::string>& tables = {}) {
    for (const char* name : kTableNames) {
        std::string text = "<root/>";
        if (std::string(name) == "weapon") text = kBaseWeapons;
        if (std::string(name) == "etc") text = kRequiredEtc;
        if (auto it = tables.find(name); it != tables.end()) text = it->second;
        h.WriteData("Data/" + std::string(name) + ".xml", text);
    }
}

// The required tuning values followed by extra rows.
inline std::string EtcWith(const std::string& rows) {
    std::string etc = kRequiredEtc;
    return etc.insert(etc.rfind("</etc>"), rows);
}

}  // namespace designtest
