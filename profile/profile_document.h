#pragma once
// The layout of the profile document:
//
//   <save>
//     <info .../> <z_info .../>                      the user's record
//     <emoticon_list/> <emoticon_slot_list max=""/>  EmoticonManager
//     <ability_list/> <zombie_ability_list/>         AbilityManager
//     <skin_list/> (+ "skin" on info)                SkinManager
//     <weapon_list/> <weapon_upgrade_list/>
//     <collected_weapon_list/>                       WeaponManager
//     <achievement id="" count="" received=""/>      AchievementManager
//   </save>
//
// Parse checks the whole document before anything is applied, so a profile
// is loaded entirely or not at all: it is nested at most kMaxDepth levels
// deep (the layout needs four), every attribute present must read as a
// value of its kind, and list entries must carry the attributes they are
// read by.

#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

class ProfileDocument {
public:
    static constexpr int kMaxDepth = 16;

    // Parses the text into doc; the reason when it is not XML or not a
    // profile of this layout, none when it can be loaded.
    static std::optional<std::string> Parse(std::string_view text, pugi::xml_document& doc);

    // Appends "info" and "z_info" with the user's record, in file order.
    static void WriteRecord(pugi::xml_node save);
    // Reads the user's record of a checked document over the reset values
    // (every attribute optional). A negative or NaN number, which play never
    // writes, reads as 0. "uid" is handled by the caller.
    static void ReadRecord(pugi::xml_node save);
};
