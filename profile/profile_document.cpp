/*
 * Translates the user's record between UserManager's fields and the "info" and "z_info" elements
 * of the profile XML, and checks a whole profile before it is applied. ProfileFields lists
 * attribute names with pointers to the live fields, and checking, writing and reading all walk
 * these lists, so a field added there takes part in all three. Parse must accept a document before
 * ReadRecord uses it, since ReadRecord passes over bad values without a report. Parse also checks
 * the lists that other managers load, so a fault there rejects the whole text too.
 */
#include "profile/profile_document.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "online/backend_manager.h"
#include "profile/user_manager.h"
#include "profile/value_text.h"

namespace {

// A float field that only ever holds whole numbers; stored as its digits.
struct WholeNumber {
    // A type of its own, because a plain float* would pick the variant's Float handling and its
    // decimal text.
    float* value;
};
using Target = std::variant<std::string*, int32_t*, int64_t*, float*, bool*, WholeNumber>;

struct Field {
    const char* name;
    Target target;
};

enum class Kind { Text, Int32, Int64, Float, Bool };

Kind KindOf(const Target& target) {
    // The numbers are positions in Target: 0 std::string*, 1 int32_t*, 2 int64_t*, 3 float*, 4
    // bool*, 5 WholeNumber. Reordering or adding alternatives means changing these cases, as an
    // unlisted one ends up as Text and is then accepted unchecked.
    switch (target.index()) {
        case 1:
        case 5:
            return Kind::Int32;
        case 2:
            return Kind::Int64;
        case 3:
            return Kind::Float;
        case 4:
            return Kind::Bool;
        default:
            return Kind::Text;
    }
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Int32:
            return "a 32-bit integer";
        case Kind::Int64:
            return "a 64-bit integer";
        case Kind::Float:
            return "a number";
        case Kind::Bool:
            return "True or False";
        case Kind::Text:
            break;
    }
    return "text";
}

bool Reads(Kind kind, const char* text) {
    switch (kind) {
        case Kind::Int32:
            return valuetext::ParseInt32(text).has_value();
        case Kind::Int64:
            return valuetext::ParseInt64(text).has_value();
        case Kind::Float:
            return valuetext::ParseFloat(text).has_value();
        case Kind::Bool:
            return valuetext::ParseBool(text).has_value();
        case Kind::Text:
            break;
    }
    return true;
}

std::string ValueText(const Target& target) {
    struct Writer {
        std::string operator()(std::string* v) const { return valuetext::XmlSafe(*v); }
        std::string operator()(int32_t* v) const { return valuetext::Int(*v); }
        std::string operator()(int64_t* v) const { return valuetext::Int(*v); }
        std::string operator()(float* v) const { return valuetext::Float(*v); }
        std::string operator()(bool* v) const { return valuetext::Bool(*v); }
        // The clamp is done in double, which holds both 32-bit limits exactly; float would round
        // 2147483647 up to 2147483648. So 12.9 is written as 12 and 3e9 as 2147483647.
        std::string operator()(WholeNumber v) const {
            // Read back as a 32-bit integer, so kept inside that range.
            double whole = std::clamp(static_cast<double>(*v.value),
                                      static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
            // NaN passes through clamp, and converting it to an integer is undefined, so it
            // becomes 0 first.
            return valuetext::Int(std::isnan(whole) ? 0 : static_cast<int64_t>(whole));
        }
    };
    return std::visit(Writer{}, target);
}

// Every number of the record is a count, a total, a best, a level or a
// time stamp, which play never makes negative; a file that says otherwise
// was edited, and the value is clamped to 0. Totals at the type's limit are
// kept: the sums stop there.
template <typename T>
T NotNegative(T v) {
    // NaN < 0 is false, so without this test NaN would pass as valid.
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(v)) return 0;
    }
    return v < 0 ? 0 : v;
}

// Sets the field from a checked attribute value.
void Read(const Target& target, const char* text) {
    // value_or keeps the field's present value when the text does not parse, and the clamp then
    // applies to that value as well. Checked profiles do not reach this case, because Reads uses
    // the same parsers.
    struct Reader {
        const char* text;
        void operator()(std::string* v) const { *v = text; }
        void operator()(int32_t* v) const {
            *v = NotNegative(valuetext::ParseInt32(text).value_or(*v));
        }
        void operator()(int64_t* v) const {
            *v = NotNegative(valuetext::ParseInt64(text).value_or(*v));
        }
        void operator()(float* v) const {
            *v = NotNegative(valuetext::ParseFloat(text).value_or(*v));
        }
        void operator()(bool* v) const { *v = valuetext::ParseBool(text).value_or(*v); }
        void operator()(WholeNumber v) const {
            if (auto n = valuetext::ParseInt32(text))
                *v.value = static_cast<float>(NotNegative(*n));
        }
    };
    std::visit(Reader{text}, target);
}

// One row yields two attributes, such as "hgk" for the total and "bhgk" for the best of HG; Info()
// turns the rows into fields.
struct WeaponKillNames {
    WEAPON_DETAIL type;
    const char* total;
    const char* best;
};
// The file's order, which puts AR before SG.
constexpr WeaponKillNames kWeaponKillNames[] = {
    {WEAPON_DETAIL::HG, "hgk", "bhgk"},        {WEAPON_DETAIL::SMG, "smgk", "bsmgk"},
    {WEAPON_DETAIL::AR, "ark", "bark"},        {WEAPON_DETAIL::SG, "sgk", "bsgk"},
    {WEAPON_DETAIL::SR, "srk", "bsrk"},        {WEAPON_DETAIL::RPG, "rpgk", "brpgk"},
    {WEAPON_DETAIL::MINIGUN, "mink", "bmink"}, {WEAPON_DETAIL::GRENADE, "gnk", "bgnk"},
};

// An attribute a list entry is read by.
struct AttrRule {
    const char* name;
    Kind kind;
    bool required;
};

// Returns the first fault as text, or nullopt. pugixml gives a missing element as a null node
// without attributes, so optional rules pass on it while a required one would report a fault.
std::optional<std::string> CheckAttrs(pugi::xml_node node, std::initializer_list<AttrRule> rules) {
    for (const AttrRule& rule : rules) {
        pugi::xml_attribute attr = node.attribute(rule.name);
        if (!attr) {
            if (rule.required) return fmt::format("\"{}\" without \"{}\"", node.name(), rule.name);
            continue;
        }
        if (!Reads(rule.kind, attr.value()))
            return fmt::format("\"{}\" of \"{}\" is not {}", rule.name, node.name(),
                               KindName(rule.kind));
    }
    return std::nullopt;
}

std::optional<std::string> CheckFields(pugi::xml_node node, const std::vector<Field>& fields) {
    for (const Field& field : fields) {
        pugi::xml_attribute attr = node.attribute(field.name);
        Kind kind = KindOf(field.target);
        if (attr && !Reads(kind, attr.value()))
            return fmt::format("\"{}\" of \"{}\" is not {}", field.name, node.name(),
                               KindName(kind));
    }
    return std::nullopt;
}

std::optional<std::string> CheckEntries(pugi::xml_node save, const char* list, const char* child,
                                        std::initializer_list<AttrRule> rules) {
    // A missing list has no children and passes. The list's name is put in front of the fault, as
    // in: ability_list: "ability" without "lv".
    for (pugi::xml_node entry : save.child(list).children(child))
        if (auto fault = CheckAttrs(entry, rules)) return fmt::format("{}: {}", list, *fault);
    return std::nullopt;
}

// Whether any node lies more than `limit` levels below the document, found
// by walking the tree without recursion, so no nesting can exhaust the stack.
bool NestedDeeperThan(const pugi::xml_document& doc, int limit) {
    // The level of node, 1 for the document's direct children. With a limit of 2, save/info passes
    // and a child of info, at depth 3, returns true.
    int depth = 1;
    for (pugi::xml_node node = doc.first_child(); node;) {
        if (depth > limit) return true;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        // Climbs until a node has a sibling to visit next. Depth 0 means that the climb reached
        // the document itself, so all nodes have been seen.
        while (!node.next_sibling()) {
            node = node.parent();
            if (--depth == 0) return false;
        }
        node = node.next_sibling();
    }
    return false;
}

}  // namespace

// The user's record, attribute by attribute in file order ("uid" first and
// "skin" last are written by their owners).
class ProfileFields {
public:
    // The pointers lead straight into UserManager's state, so writing through a field changes the
    // profile at once. Vector order is the attribute order in the written file.
    static std::vector<Field> Info() {
        using U = UserManager;
        std::vector<Field> fields = {
            {"s_count", &*U::_saveCount},
            {"food", &*U::_food},
            {"tut", &*U::_tutorialFinish},
            {"review", &*U::_reviewFinish},
            {"play", &*U::_playCount},
            {"ad_time", &U::_adTime[0]},
            {"ad_lv", &*U::_adLevel},
            {"ad_exp", &*U::_adExp},
            {"kc", &*U::_killCount},
            {"bkc", &*U::_bestKillCount},
            {"zkc", &*U::_zombieKillCount},
            {"pt", &*U::_playTime},
            {"nick", &*U::_nickname},
            {"exp", &U::_exp[static_cast<int>(MAIN_MODE::SOLO)]},
            {"exp_team", &U::_exp[static_cast<int>(MAIN_MODE::TEAM)]},
            {"remove_ad", &*U::_removeAD},
            {"reward_time", &*U::_rewardTime},
            {"connect_count", &*U::_connectCount},
            {"room", &*U::_roomName},
            {"s_event", &*U::_seasonEvent},
            {"bpt", &*U::_bestPlayTime},
            {"bss", &*U::_bestStageScore},
            {"btss", &*U::_bestTeamStageScore},
            {"bzk", &*U::_bestZombieKill},
        };
        for (const WeaponKillNames& names : kWeaponKillNames) {
            // The entries must exist before Find can point at them; a count already there is kept.
            // Parse builds this list as well, so checking a profile can add zero entries even if
            // it is then rejected.
            U::_weaponKillCount->TryInsert(names.type, 0);
            U::_bestWeaponKillCount->TryInsert(names.type, 0);
            fields.push_back({names.total, U::_weaponKillCount->Find(names.type)});
            fields.push_back({names.best, U::_bestWeaponKillCount->Find(names.type)});
        }
        return fields;
    }

    // Slots 1 and 2 of _adTime are stored here, while slot 0 is "ad_time" in Info(). "z_bss" goes
    // through WholeNumber and so is checked as an integer, although its field is a float.
    static std::vector<Field> ZombieInfo() {
        using U = UserManager;
        return {
            {"z_exp", &U::_exp[static_cast<int>(MAIN_MODE::ZOMBIE)]},
            {"z_food", &*U::_zombieFood},
            {"z_play", &*U::_zombiePlayCount},
            {"z_kc", &*U::_zombieModeKillCount},
            {"z_bkc", &*U::_zombieModeBestKillCount},
            {"z_tm", &*U::_zombieModeTamingCount},
            {"z_btm", &*U::_zombieModeBesTamingCount},
            {"z_pt", &*U::_zombieModePlayTime},
            {"z_bpt", &*U::_zombieModeBestPlayTime},
            {"z_bss", WholeNumber{&*U::_zombieModeBestStageScore}},
            {"ad_time_1", &U::_adTime[1]},
            {"ad_time_2", &U::_adTime[2]},
        };
    }
};

// Returns nullopt when the text is acceptable, otherwise the first fault found. doc stays filled
// after a fault in the checks, so the caller may use it only after nullopt.
std::optional<std::string> ProfileDocument::Parse(std::string_view text, pugi::xml_document& doc) {
    // pugixml copies the buffer, so text need not outlive doc.
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return fmt::format("not XML ({} at {})", parsed.description(), parsed.offset);
    if (NestedDeeperThan(doc, kMaxDepth))
        return fmt::format("nested deeper than {} levels", kMaxDepth);
    pugi::xml_node save = doc.child("save");
    if (!save) return std::string("no \"save\" element");
    pugi::xml_node info = save.child("info");
    if (!info) return std::string("no \"info\" element");

    if (auto fault = CheckFields(info, ProfileFields::Info())) return fault;
    // "skin" has its own owner and is not in Info(), hence the separate check.
    if (auto fault = CheckAttrs(info, {{"skin", Kind::Int32, false}})) return fault;
    if (auto fault = CheckFields(save.child("z_info"), ProfileFields::ZombieInfo())) return fault;

    if (auto fault = CheckEntries(save, "emoticon_list", "emoticon", {{"id", Kind::Int32, false}}))
        return fault;
    if (auto fault = CheckAttrs(save.child("emoticon_slot_list"), {{"max", Kind::Int32, false}}))
        return fault;
    // The id is required here, unlike in "emoticon_list": EmoticonManager::Load skips entries
    // without one, and of 5, a gap and 7 the 7 would slide from slot 2 to slot 1.
    if (auto fault =
            CheckEntries(save, "emoticon_slot_list", "emoticon", {{"id", Kind::Int32, true}}))
        return fault;
    for (const char* list : {"ability_list", "zombie_ability_list"})
        if (auto fault = CheckEntries(save, list, "ability",
                                      {{"id", Kind::Int32, true}, {"lv", Kind::Int32, true}}))
            return fault;
    if (auto fault = CheckEntries(save, "skin_list", "skin", {{"id", Kind::Int32, false}}))
        return fault;
    if (auto fault = CheckEntries(save, "weapon_list", "weapon",
                                  {{"type", Kind::Int32, true}, {"id", Kind::Int32, true}}))
        return fault;
    // Levels are nested inside each upgrade, one deeper than CheckEntries reaches, so both layers
    // are checked by hand.
    for (pugi::xml_node upgrade : save.child("weapon_upgrade_list").children("weapon_upgrade")) {
        if (auto fault = CheckAttrs(upgrade, {{"type", Kind::Int32, true}}))
            return "weapon_upgrade_list: " + *fault;
        for (pugi::xml_node level : upgrade.children("upgrade_level"))
            if (auto fault =
                    CheckAttrs(level, {{"type", Kind::Int32, true}, {"lv", Kind::Int32, true}}))
                return "weapon_upgrade_list: " + *fault;
    }
    if (auto fault =
            CheckEntries(save, "collected_weapon_list", "weapon", {{"id", Kind::Int32, true}}))
        return fault;
    if (auto fault = CheckAttrs(save.child("achievement"), {{"id", Kind::Int32, false},
                                                            {"count", Kind::Int64, false},
                                                            {"received", Kind::Bool, false}}))
        return fault;
    return std::nullopt;
}

// Expects a save node without these two elements: append_child would add a second one, and
// ReadRecord's child lookup finds the first.
void ProfileDocument::WriteRecord(pugi::xml_node save) {
    pugi::xml_node info = save.append_child("info");
    info.append_attribute("uid").set_value(valuetext::XmlSafe(*BackendManager::_uniqueID).c_str());
    for (const Field& field : ProfileFields::Info())
        info.append_attribute(field.name).set_value(ValueText(field.target).c_str());
    pugi::xml_node zombie = save.append_child("z_info");
    for (const Field& field : ProfileFields::ZombieInfo())
        zombie.append_attribute(field.name).set_value(ValueText(field.target).c_str());
}

// Fields whose attribute is missing keep their present value, so a caller that wants defaults has
// to reset the record first. Negative numbers come in as 0.
void ProfileDocument::ReadRecord(pugi::xml_node save) {
    pugi::xml_node info = save.child("info");
    for (const Field& field : ProfileFields::Info())
        if (pugi::xml_attribute attr = info.attribute(field.name)) Read(field.target, attr.value());
    if (pugi::xml_node zombie = save.child("z_info"))
        for (const Field& field : ProfileFields::ZombieInfo())
            if (pugi::xml_attribute attr = zombie.attribute(field.name))
                Read(field.target, attr.value());
}
