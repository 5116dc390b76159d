/*
 * Keeps what each slot holds and which slot is in hand. Picking up, mirroring and plain writing
 * all end in SetWeapon, which also remembers the main weapon being replaced, while mounting only
 * moves the hand. Shots act on the slot in hand, so a mount has to come before the shot that
 * should use it.
 */
#include "combat/weapon_slots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/data/records/weapon_data.h"

void WeaponSlots::SetWeapon(int slot, const WeaponData* data, int ammo) {
    if (!data || slot < 0 || slot >= MAX_WEAPON_SLOT) return;
    auto& s = _slots[static_cast<size_t>(slot)];
    if (!s) s.emplace();
    // Rewriting the same record, as a repeated mirror does, leaves the remembered weapon alone.
    // After RemoveWeapon the record is null, so the one saved there survives this write.
    if (slot == MAIN_WEAPON_SLOT && s->_data && s->_data != data) _previousMain = s->_data;
    s->_data = data;
    s->_ammo = ammo;
    s->_shotDelay = 0.0f;
}

void WeaponSlots::RemoveWeapon(int slot) {
    WeaponInventory* s = Get(slot);
    if (!s) return;
    if (slot == MAIN_WEAPON_SLOT && s->_data) _previousMain = s->_data;
    s->_data = nullptr;
    s->_ammo = 0;
    s->_shotDelay = 0.0f;
}

WeaponInventory* WeaponSlots::Get(int slot) {
    if (slot < 0 || slot >= MAX_WEAPON_SLOT) return nullptr;
    auto& s = _slots[static_cast<size_t>(slot)];
    // The slots live inside the object and are emptied but never reset, so this pointer stays good
    // as long as the WeaponSlots does.
    return s ? &*s : nullptr;
}

const WeaponInventory* WeaponSlots::Get(int slot) const {
    return const_cast<WeaponSlots*>(this)->Get(slot);
}

const WeaponData* WeaponSlots::DataOf(int slot) const {
    const WeaponInventory* s = Get(slot);
    return s ? s->_data : nullptr;
}

const WeaponData* WeaponSlots::Mount(int slot) {
    const WeaponData* data = DataOf(slot);
    if (!data) return nullptr;
    if (data->_detail != WEAPON_DETAIL::NONE) _mounted = slot;
    return data;
}

bool WeaponSlots::Mirror(const WeaponData* record) {
    if (!record) return false;
    if (record->_detail == WEAPON_DETAIL::HG) {
        _mounted = SUB_WEAPON_SLOT;
        SetWeapon(SUB_WEAPON_SLOT, record, 0);
        return true;
    }
    // Handguns have already returned above, so this takes the remaining classes, and only
    // classless records reach the name test.
    if (record->_detail != WEAPON_DETAIL::NONE) {
        _mounted = MAIN_WEAPON_SLOT;
        SetWeapon(MAIN_WEAPON_SLOT, record, 0);
        return true;
    }
    if (record->_name == "Chicken") {
        SetWeapon(MAIN_WEAPON_SLOT, record, 0);
        return true;
    }
    return false;
}

int WeaponSlots::MaxAmmo(const WeaponData* w) {
    if (!w) return 0;
    const double cap = static_cast<double>(w->_bulletNum) * static_cast<double>(MAX_AMMO_RATE);
    // Converting a double beyond the int range is undefined, so the cap is clamped first. A
    // magazine of 30 gives 150.
    if (cap >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(cap);
}

WeaponSlots::Pickup WeaponSlots::PickupWeapon(const WeaponData* weapon, int ammo) {
    Pickup result;
    if (!weapon) return result;
    for (auto& s : _slots) {
        if (!s || s->_data != weapon) continue;
        // The 64-bit sum cannot overflow before the cap applies: with magazines of 12, holding 55
        // and adding 10 gives 65, stored as 60.
        const int64_t sum = static_cast<int64_t>(s->_ammo) + ammo;
        s->_ammo = static_cast<int>(std::min<int64_t>(sum, MaxAmmo(weapon)));
        result.addedToHeld = true;
    }
    if (result.addedToHeld) return result;
    // Read before SetWeapon below overwrites the record and its ammunition.
    if (const WeaponInventory* main = Get(MAIN_WEAPON_SLOT); main && main->_data) {
        result.dropped = main->_data;
        result.droppedAmmo = main->_ammo;
    }
    SetWeapon(MAIN_WEAPON_SLOT, weapon, ammo);
    return result;
}

bool WeaponSlots::SpendShot(float cooldown, bool unlimitedAmmo) {
    WeaponInventory* s = GetMounted();
    if (!s || !s->_data) return false;
    if (!unlimitedAmmo && s->_ammo > 0) --s->_ammo;
    s->_shotDelay = cooldown;
    return true;
}

bool WeaponSlots::MainRunDry() const {
    const WeaponInventory* s = GetMounted();
    return _mounted == MAIN_WEAPON_SLOT && s && s->_data && s->_ammo == 0;
}

void WeaponSlots::Cooldown(float dt) {
    for (auto& s : _slots)
        if (s) s->UpdateShotDelay(dt);
}
