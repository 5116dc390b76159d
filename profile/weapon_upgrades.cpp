// Upgrade levels of WeaponManager: the records per class and stat, their
// table rows, the fold of the weapon abilities, and the upgrade section of
// the profile.

#include <algorithm>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/util/enum_values.h"
#include "profile/ability_manager.h"
#include "profile/value_text.h"
#include "profile/weapon_manager.h"

namespace {

// These counts bound the type numbers read from a profile. Classes and stats are saved as their
// enum numbers, so reordering either enum would attach saved levels to the wrong entries.
constexpr int kWeaponDetailCount = static_cast<int>(EnumCount<WEAPON_DETAIL>::value);
constexpr int kWeaponValueCount = static_cast<int>(EnumCount<WEAPON_VALUE>::value);

// Links an ability to one stat of one class: a level in the ability counts as the same level of
// that upgrade.
struct AbilityUpgrade {
    ABILITY ability;
    WEAPON_DETAIL wType;
    WEAPON_VALUE vType;
};

// The nine abilities that count as weapon upgrade levels.
constexpr AbilityUpgrade kAbilityUpgrades[] = {
    {ABILITY::AR, WEAPON_DETAIL::AR, WEAPON_VALUE::TIME},
    {ABILITY::SMG, WEAPON_DETAIL::SMG, WEAPON_VALUE::ROTATION},
    {ABILITY::SR, WEAPON_DETAIL::SR, WEAPON_VALUE::DISTANCE},
    {ABILITY::SG, WEAPON_DETAIL::SG, WEAPON_VALUE::HEADSHOT_RATE},
    {ABILITY::HG, WEAPON_DETAIL::HG, WEAPON_VALUE::HEADSHOT_RATE},
    {ABILITY::GRENADE_MASTERY, WEAPON_DETAIL::GRENADE, WEAPON_VALUE::DISTANCE},
    {ABILITY::RPG_MASTERY, WEAPON_DETAIL::RPG, WEAPON_VALUE::RANGE},
    {ABILITY::HG_TIME, WEAPON_DETAIL::HG, WEAPON_VALUE::TIME},
    {ABILITY::HG_POWER, WEAPON_DETAIL::HG, WEAPON_VALUE::POWER},
};

}  // namespace

// --- UpgradeLevel ---

float WeaponManager::UpgradeLevel::GetValue(int level) const {
    return _data ? _data->GetValue(level) : 0.0f;
}

int64_t WeaponManager::UpgradeLevel::GetCost(int level) const {
    return _data ? _data->GetCost(level) : 0;
}

// --- Upgrade ---

bool WeaponManager::Upgrade::IsReady(WEAPON_VALUE vType, bool withInit) {
    // An existing record is left alone, so asking again never resets its level.
    if (_levelDic.Contains(vType)) return true;
    if (!withInit) return false;
    // The row is looked up once, when the record is created, and its pointer is kept, so the
    // upgrade table must be loaded before this and must outlive the record. The pointer may be
    // null; the level is still stored, but values and costs are then 0.
    _levelDic.InsertOrAssign(vType, UpgradeLevel(DataManager::GetWeaponUpgradeData(_wType, vType)));
    return true;
}

void WeaponManager::Upgrade::SetLevel(WEAPON_VALUE vType, int level) {
    // Creating the record first is what lets the next line use the result of Find without a null
    // test.
    IsReady(vType, true);
    _levelDic.Find(vType)->SetLevel(level);
}

int WeaponManager::Upgrade::GetLevel(WEAPON_VALUE vType) const {
    const UpgradeLevel* record = _levelDic.Find(vType);
    return record ? record->GetLevel() : 0;
}

float WeaponManager::Upgrade::GetValue(WEAPON_VALUE vType) const {
    // A missing record gives level 0 here and then 0 from the lookup, not the row's value at level
    // 0.
    return GetValue(vType, GetLevel(vType));
}

float WeaponManager::Upgrade::GetValue(WEAPON_VALUE vType, int level) const {
    const UpgradeLevel* record = _levelDic.Find(vType);
    return record ? record->GetValue(level) : 0.0f;
}

int64_t WeaponManager::Upgrade::GetCost(WEAPON_VALUE vType) const {
    return GetCost(vType, GetLevel(vType));
}

int64_t WeaponManager::Upgrade::GetCost(WEAPON_VALUE vType, int level) const {
    const UpgradeLevel* record = _levelDic.Find(vType);
    return record ? record->GetCost(level) : 0;
}

void WeaponManager::Upgrade::Save(pugi::xml_document* doc, pugi::xml_node elem) const {
    if (!doc || !elem) return;
    for (const auto& entry : _levelDic) {
        pugi::xml_node level = elem.append_child("upgrade_level");
        level.append_attribute("type").set_value(
            valuetext::Int(static_cast<int>(entry.key)).c_str());
        level.append_attribute("lv").set_value(valuetext::Int(entry.value.GetLevel()).c_str());
    }
}

// Entries are laid over what the record already holds: a stat without an entry keeps its level,
// and of two entries for one stat the later wins.
void WeaponManager::Upgrade::Load(pugi::xml_node elem) {
    for (pugi::xml_node entry : elem.children("upgrade_level")) {
        auto type = valuetext::ParseInt32(entry.attribute("type").value());
        auto lv = valuetext::ParseInt32(entry.attribute("lv").value());
        // The range is tested before the cast, so a damaged entry is skipped without creating a
        // record, and the rest still load.
        if (!type || !lv || *type < 0 || *type >= kWeaponValueCount) continue;
        auto vType = static_cast<WEAPON_VALUE>(*type);
        IsReady(vType, true);
        UpgradeLevel* record = _levelDic.Find(vType);
        // With a maximum of 10, a saved 12 becomes 10 and a saved -3 becomes 0. Without a row
        // there is no upper bound. The inner max keeps a negative _max from producing a negative
        // level.
        int level = std::max(*lv, 0);
        if (const WeaponUpgradeData* row = record->data())
            level = std::min(level, std::max(row->_max, 0));
        record->SetLevel(level);
    }
}

// --- class-level operations ---

void WeaponManager::InitUpgrade() {
    _upgradeDic->Clear();
}

bool WeaponManager::IsUpgradeReady(WEAPON_DETAIL wType, bool withInit) {
    if (_upgradeDic->Contains(wType)) return true;
    if (!withInit) return false;
    // The record is given its class because it looks up its own table rows by class and stat.
    _upgradeDic->InsertOrAssign(wType, Upgrade(wType));
    return true;
}

// Creates nothing, so reading levels or values never adds a class to the saved profile. The
// pointer refers into _upgradeDic and must not be kept across a Clear.
const WeaponManager::Upgrade* WeaponManager::FindUpgrade(WEAPON_DETAIL wType) {
    return _upgradeDic->Find(wType);
}

void WeaponManager::SetUpgradeLevel(WEAPON_DETAIL wType, WEAPON_VALUE vType, int level) {
    IsUpgradeReady(wType, true);
    _upgradeDic->Find(wType)->SetLevel(vType, level);
}

int WeaponManager::GetUpgradeLevel(WEAPON_DETAIL wType, WEAPON_VALUE vType) {
    const Upgrade* upgrade = FindUpgrade(wType);
    return upgrade ? upgrade->GetLevel(vType) : 0;
}

float WeaponManager::GetUpgradeValue(WEAPON_DETAIL wType, WEAPON_VALUE vType) {
    return GetUpgradeValue(wType, vType, GetUpgradeLevel(wType, vType));
}

float WeaponManager::GetUpgradeValue(WEAPON_DETAIL wType, WEAPON_VALUE vType, int level) {
    const Upgrade* upgrade = FindUpgrade(wType);
    return upgrade ? upgrade->GetValue(vType, level) : 0.0f;
}

int64_t WeaponManager::GetUpgradeCost(WEAPON_DETAIL wType, WEAPON_VALUE vType) {
    return GetUpgradeCost(wType, vType, GetUpgradeLevel(wType, vType));
}

int64_t WeaponManager::GetUpgradeCost(WEAPON_DETAIL wType, WEAPON_VALUE vType, int level) {
    // Asks the table instead of the record, so the first level has a price before the class has
    // been upgraded at all.
    const WeaponUpgradeData* row = DataManager::GetWeaponUpgradeData(wType, vType);
    return row ? row->GetCost(level) : 0;
}

bool WeaponManager::IsFullUpgrade(WEAPON_DETAIL wType, WEAPON_VALUE vType) {
    const WeaponUpgradeData* row = DataManager::GetWeaponUpgradeData(wType, vType);
    // A stat without a row counts as full, so there is nothing to buy. The test is >= because
    // SetUpgradeLevel has no bound: with a _max of 5, a level of 7 is full too.
    return !row || GetUpgradeLevel(wType, vType) >= row->_max;
}

void WeaponManager::UpgradeSyncWithAbility() {
    const AbilityManager::LevelDic* abilities = AbilityManager::GetLevelDic();
    if (!abilities) return;
    for (const auto& entry : *abilities) {
        for (const AbilityUpgrade& link : kAbilityUpgrades) {
            if (link.ability != entry.key) continue;
            // An upgrade at 3 rises to 5 for an ability at 5 but stays at 3 for an ability at 2.
            // Running the sync again therefore changes nothing.
            if (GetUpgradeLevel(link.wType, link.vType) < entry.value)
                SetUpgradeLevel(link.wType, link.vType, entry.value);
        }
    }
}

void WeaponManager::SaveUpgrade(pugi::xml_document* doc, pugi::xml_node root) {
    if (!doc || !root) return;
    // The section is written even when no class has a record, so a later LoadUpgrade still finds
    // it and returns true.
    pugi::xml_node list = root.append_child("weapon_upgrade_list");
    for (const auto& entry : _upgradeDic) {
        pugi::xml_node upgrade = list.append_child("weapon_upgrade");
        upgrade.append_attribute("type").set_value(
            valuetext::Int(static_cast<int>(entry.key)).c_str());
        entry.value.Save(doc, upgrade);
    }
}

bool WeaponManager::LoadUpgrade(pugi::xml_node root) {
    // Cleared before the section is looked for, so levels of an earlier profile do not survive
    // when it is missing.
    _upgradeDic->Clear();
    pugi::xml_node list = root ? root.child("weapon_upgrade_list") : pugi::xml_node();
    if (list) {
        for (pugi::xml_node entry : list.children("weapon_upgrade")) {
            auto type = valuetext::ParseInt32(entry.attribute("type").value());
            if (!type || *type < 0 || *type >= kWeaponDetailCount) continue;
            auto wType = static_cast<WEAPON_DETAIL>(*type);
            IsUpgradeReady(wType, true);
            // A second entry for the same class loads into the same record.
            _upgradeDic->Find(wType)->Load(entry);
        }
    }
    // Has to follow the entries: Upgrade::Load sets levels outright, so a lower saved level would
    // undo a raise made earlier. It also runs without a section, so ability levels count even
    // then.
    UpgradeSyncWithAbility();
    // Tells whether the section was there, not whether its entries were valid.
    return static_cast<bool>(list);
}
