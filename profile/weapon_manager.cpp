/*
 * Keeps which weapon is mounted in each weapon class and which weapons the player has collected,
 * and moves both to and from the profile XML. Defaults come from the base weapons in DataManager,
 * so the weapon data has to be there before a reset or load. Mounting also follows the mounted
 * skin, which can bring bonus weapons of its own; SkinMounted brings the mounts in line after the
 * skin changes.
 */
#include "profile/weapon_manager.h"

#include <algorithm>
#include <unordered_set>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/util/enum_values.h"
#include "profile/manager_holder.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "profile/value_text.h"

namespace {

constexpr int kWeaponDetailCount = static_cast<int>(EnumCount<WEAPON_DETAIL>::value);

bool IsBonusWeapon(const WeaponData& w) {
    return w._getType == GET_TYPE::SKIN_BONUS;
}

// The skin whose id a bonus weapon's _value names.
int GrantingSkin(const WeaponData& w) {
    return static_cast<int>(w._value);
}

// A range test on the enum's order: a class inserted between HG and MINIGUN becomes playable, and
// LoadMount then makes sure it has a weapon.
bool IsPlayableClass(WEAPON_DETAIL type) {
    return type >= WEAPON_DETAIL::HG && type <= WEAPON_DETAIL::MINIGUN;
}

}  // namespace

void WeaponManager::Initialize() {
    if (_instance) return;
    _instance = FindOrCreateHolder<WeaponManager>("WeaponManager");
}

// --- profile: reset, save, load ---

void WeaponManager::Clear() {
    InitMount();
    InitUpgrade();
    InitCollection();
}

void WeaponManager::InitMount() {
    _mountedDic->Clear();
    for (const auto& entry : DataManager::GetWeaponDic()) {
        const WeaponData& w = entry.value;
        // With several base weapons in one class, the first in dictionary order wins. The mounted
        // skin plays no part here, unlike in MountBase.
        if (w.IsBaseWeapon() && !_mountedDic->Contains(w._detail))
            _mountedDic->InsertOrAssign(w._detail, w._id);
    }
}

void WeaponManager::InitCollection() {
    _collectionList->clear();
    for (const auto& entry : DataManager::GetWeaponDic())
        if (entry.value.IsBaseWeapon()) _collectionList->push_back(entry.value._id);
}

void WeaponManager::Save() {
    // Writes the whole profile, not just the weapons; UserManager comes back to the overload below
    // for this part.
    UserManager::Save();
}

void WeaponManager::Save(pugi::xml_document* doc, pugi::xml_node root) {
    if (!doc || !root) return;
    SaveMount(root);
    SaveUpgrade(doc, root);
    SaveCollectoin(root);
}

void WeaponManager::SaveMount(pugi::xml_node root) {
    pugi::xml_node list = root.append_child("weapon_list");
    for (const auto& entry : _mountedDic) {
        if (entry.value <= 0) continue;
        pugi::xml_node w = list.append_child("weapon");
        // The class is stored as its enum number, so renumbering WEAPON_DETAIL would change the
        // meaning of existing files.
        w.append_attribute("type").set_value(valuetext::Int(static_cast<int>(entry.key)).c_str());
        w.append_attribute("id").set_value(valuetext::Int(entry.value).c_str());
    }
}

void WeaponManager::SaveCollectoin(pugi::xml_node root) {
    pugi::xml_node list = root.append_child("collected_weapon_list");
    for (int32_t id : _collectionList)
        if (id > 0)
            list.append_child("weapon").append_attribute("id").set_value(
                valuetext::Int(id).c_str());
}

bool WeaponManager::Load(pugi::xml_node root) {
    // Each part is loaded into its own variable before the results are combined; chaining the
    // calls with && would skip the later parts once one list is missing. UserManager loads the
    // skins before this, which matters because LoadMount can ask for the mounted skin through
    // MountBase.
    bool collection = LoadCollection(root);
    bool upgrade = LoadUpgrade(root);
    bool mount = LoadMount(root);
    return collection && upgrade && mount;
}

bool WeaponManager::LoadCollection(pugi::xml_node root) {
    pugi::xml_node list = root ? root.child("collected_weapon_list") : pugi::xml_node();
    if (!list) {
        InitCollection();
        return false;
    }
    _collectionList->clear();
    std::unordered_set<int32_t> seen;  // linear in the list, however long the file makes it
    // Ids that do not parse are skipped and repeats dropped, so 5, 5, x gives just 5. Ids unknown
    // to the weapon data stay in the list, though IsCollected answers false for them.
    for (pugi::xml_node w : list.children("weapon"))
        if (auto id = valuetext::ParseInt32(w.attribute("id").value()))
            if (seen.insert(*id).second) _collectionList->push_back(*id);
    // Base weapons are owned by everyone, so those the file lacks are appended; seen keeps the
    // listed ones from being added twice.
    for (const auto& entry : DataManager::GetWeaponDic()) {
        const WeaponData& w = entry.value;
        if (w.IsBaseWeapon() && seen.insert(w._id).second) _collectionList->push_back(w._id);
    }
    return true;
}

bool WeaponManager::LoadMount(pugi::xml_node root) {
    pugi::xml_node list = root ? root.child("weapon_list") : pugi::xml_node();
    if (!list) {
        InitMount();
        return false;
    }
    _mountedDic->Clear();
    for (pugi::xml_node entry : list.children("weapon")) {
        auto type = valuetext::ParseInt32(entry.attribute("type").value());
        auto id = valuetext::ParseInt32(entry.attribute("id").value());
        // The range check comes before the cast, so no number outside the enum becomes a key. A
        // missing attribute reads as empty text, fails to parse and skips the entry.
        if (!type || !id || *type < 0 || *type >= kWeaponDetailCount) continue;
        auto detail = static_cast<WEAPON_DETAIL>(*type);
        if (_mountedDic->Contains(detail)) continue;  // the first entry of a class wins
        const WeaponData* w = DataManager::GetWeaponData(*id);
        // An id that is unknown or belongs to another class is replaced by the default for the
        // class named in the file.
        if (w && w->_detail == detail)
            _mountedDic->InsertOrAssign(detail, *id);
        else
            MountBase(detail);
    }
    // A list without one usable entry counts as a fresh start. The loop after it fills playable
    // classes that are still empty, for instance when the file names only some of them.
    if (_mountedDic->empty()) InitMount();
    for (WEAPON_DETAIL detail : EnumValuesOf<WEAPON_DETAIL>())
        if (IsPlayableClass(detail) && !_mountedDic->Contains(detail)) MountBase(detail);
    return true;
}

// --- ownership and mounting ---

const WeaponData* WeaponManager::Mount(int id) {
    const WeaponData* weapon = DataManager::GetWeaponData(id);
    if (!weapon) return nullptr;
    // The key is the weapon's own class, so the new weapon replaces the one mounted there.
    // Ownership is not checked; an unknown id changes nothing.
    _mountedDic->InsertOrAssign(weapon->_detail, id);
    return weapon;
}

// Mounts the default of a class: the mounted skin's own weapon if it fits the class, otherwise the
// base weapon. With neither, it returns null and leaves the class as it was.
const WeaponData* WeaponManager::MountBase(WEAPON_DETAIL type) {
    if (const SkinData* skin = SkinManager::GetMountedData(); skin && IsPlayableClass(type)) {
        // Slot 1 of a skin is asked for HG, slot 2 for every other playable class. The class check
        // after it matters because slot 2 holds one weapon for many classes.
        const WeaponData* skinWeapon = skin->GetWeapon(type == WEAPON_DETAIL::HG ? 1 : 2);
        if (skinWeapon && skinWeapon->_detail == type) return Mount(skinWeapon->_id);
    }
    const WeaponData* base = DataManager::GetBaseWeaponData(type);
    if (!base) return nullptr;
    return Mount(base->_id);
}

const WeaponData* WeaponManager::GetMountedData(WEAPON_DETAIL type) {
    const int32_t* id = _mountedDic->Find(type);
    if (!id) return nullptr;
    const WeaponData* weapon = DataManager::GetWeaponData(*id);
    // The stored id is checked against the data again, so callers get null rather than a weapon of
    // another class.
    return weapon && weapon->_detail == type ? weapon : nullptr;
}

int WeaponManager::GetMountedID(WEAPON_DETAIL type) {
    const WeaponData* weapon = GetMountedData(type);
    return weapon ? weapon->_id : 0;
}

bool WeaponManager::IsMounted(int weaponId) {
    return IsMounted(DataManager::GetWeaponData(weaponId));
}

bool WeaponManager::IsMounted(const WeaponData* weapon) {
    if (!weapon) return false;
    const int32_t* id = _mountedDic->Find(weapon->_detail);
    // A class with no entry counts as having its base weapon mounted.
    if (!id) return weapon->IsBaseWeapon();
    return *id == weapon->_id;
}

void WeaponManager::Collect(int id) {
    if (!IsCollected(id)) _collectionList->push_back(id);
}

bool WeaponManager::IsCollected(int id) {
    const WeaponData* weapon = DataManager::GetWeaponData(id);
    if (!weapon) return false;
    if (weapon->IsBaseWeapon()) return true;
    // A bonus weapon counts as collected while its skin is mounted, without an entry in the list;
    // once the skin is taken off, only the list decides.
    if (IsBonusWeapon(*weapon) && SkinManager::IsMounted(GrantingSkin(*weapon))) return true;
    return std::find(_collectionList.begin(), _collectionList.end(), id) != _collectionList.end();
}

void WeaponManager::SkinMounted() {
    const SkinData* skin = SkinManager::GetMountedData();
    if (_mountedDic->empty() || !skin) return;

    // First the new skin's bonus weapons are mounted, then the loop below removes those of other
    // skins. Weapons that are not bonus weapons are not mounted from here.
    for (const std::string* entry : {&skin->_weapon1, &skin->_weapon2}) {
        const WeaponData* w = DataManager::GetWeaponData(std::string_view(*entry));
        if (!w) w = GetMountedData(DataManager::StringToWeaponDetailType(*entry));
        if (w && !IsMounted(w) && IsBonusWeapon(*w)) Mount(w->_id);
    }

    // The keys are copied first because MountBase writes to _mountedDic, which must not change
    // while it is being iterated.
    std::vector<WEAPON_DETAIL> classes;
    for (const auto& entry : _mountedDic) classes.push_back(entry.key);
    for (WEAPON_DETAIL type : classes) {
        const WeaponData* w = DataManager::GetWeaponData(*_mountedDic->Find(type));
        // After a change from skin 3 to skin 5, a mounted bonus weapon with _value 3 gives way to
        // the class default, while one with _value 5 stays. An id the data no longer knows is
        // replaced too.
        if (!w || (IsBonusWeapon(*w) && GrantingSkin(*w) != SkinManager::GetMountedID()))
            MountBase(type);
    }
}

BOMB_TYPE WeaponManager::GetBombType() {
    const WeaponData* bomb = GetMountedData(WEAPON_DETAIL::GRENADE);
    if (!bomb) return BOMB_TYPE::NONE;
    // The match is on the exact _name in the weapon data, so renaming a bomb there turns its type
    // into NONE.
    if (bomb->_name == "Grenade") return BOMB_TYPE::GRENADE;
    if (bomb->_name == "Mine") return BOMB_TYPE::MINE;
    if (bomb->_name == "HoneyBomb") return BOMB_TYPE::HONEY;
    if (bomb->_name == "FireBomb") return BOMB_TYPE::FIRE;
    return BOMB_TYPE::NONE;
}

int WeaponManager::GetMaxBombCount() {
    const WeaponData* bomb = GetMountedData(WEAPON_DETAIL::GRENADE);
    return bomb ? bomb->_count : 0;
}
