#pragma once
// A player's two weapon slots: slot 0 holds the handgun (or the zombie
// form's melee), slot 1 the weapon picked up in the match, or the chicken
// while one is carried. One slot is in hand.
//
// The slot rules as a plain value the Player owns: writing and emptying,
// which slot a mount puts in hand, how another client's copy mirrors a
// mount, what a pick-up does to the ammunition, spending a shot, and the
// cooldown. Models, messages and stats stay with the Player.

#include <array>
#include <optional>

#include "match/weapon_inventory.h"

struct WeaponData;

class WeaponSlots {
public:
    static constexpr int MAX_WEAPON_SLOT = 2;
    static constexpr int SUB_WEAPON_SLOT = 0;
    static constexpr int MAIN_WEAPON_SLOT = 1;
    // A held weapon carries at most this many magazines after a pick-up.
    static constexpr float MAX_AMMO_RATE = 5.0f;

    // Writes a slot (created on first write) with no cooldown; nothing for a
    // null record or a slot out of range.
    void SetWeapon(int slot, const WeaponData* data, int ammo);
    // Empties a written slot, keeping it; the slot in hand stays.
    void RemoveWeapon(int slot);
    // The slot, null when out of range or never written.
    WeaponInventory* Get(int slot);
    const WeaponInventory* Get(int slot) const;
    // The slot's record, null when missing or empty.
    const WeaponData* DataOf(int slot) const;

    int Mounted() const { return _mounted; }
    WeaponInventory* GetMounted() { return Get(_mounted); }
    const WeaponInventory* GetMounted() const { return Get(_mounted); }

    // Puts a slot in hand when its record has a class (the chicken does not
    // change the slot in hand). Returns the slot's record to show, or null
    // when the slot is missing or empty.
    const WeaponData* Mount(int slot);

    // Another client's copy of a player mirrors a mount of `record`: a
    // handgun goes into slot 0 in hand, any other class into slot 1 in
    // hand, the chicken into slot 1 without a change of hand; other
    // classless records are written nowhere. A mirror carries no
    // ammunition: only the owner counts it. Returns whether a slot was written.
    bool Mirror(const WeaponData* record);

    // What picking a weapon up does to the slots.
    struct Pickup {
        bool addedToHeld = false;  // a slot already held it: ammunition added, nothing else
        // The weapon slot 1 held before, with its ammunition, to drop
        // (only reported when a different weapon replaces it).
        const WeaponData* dropped = nullptr;
        int droppedAmmo = 0;
    };
    // Takes `weapon` with `ammo` shots: a slot holding that very record
    // gains the ammunition, capped at five magazines; otherwise slot 1 takes
    // it (the caller then mounts it or the chicken). A newly taken weapon
    // keeps the ammunition it came with. Null does nothing.
    Pickup PickupWeapon(const WeaponData* weapon, int ammo);

    // The most a slot holding `w` may carry after a pick-up.
    static int MaxAmmo(const WeaponData* w);

    // One shot from the slot in hand: one round fewer (none with unlimited
    // ammunition, never below 0) and the cooldown starts. False without a
    // slot or record in hand.
    bool SpendShot(float cooldown, bool unlimitedAmmo);
    // The main weapon in hand has run dry: the caller empties slot 1 and
    // mounts slot 0.
    bool MainRunDry() const;

    // Every written slot counts its cooldown down by `dt`, not below 0.
    void Cooldown(float dt);

    // What slot 1 held before its latest change (null: nothing yet). A drop
    // announced just before a new weapon replaced it still names it.
    const WeaponData* PreviousMain() const { return _previousMain; }

private:
    std::array<std::optional<WeaponInventory>, MAX_WEAPON_SLOT> _slots;
    int _mounted = SUB_WEAPON_SLOT;
    const WeaponData* _previousMain = nullptr;
};
