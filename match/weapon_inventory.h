#pragma once
// One carried weapon: the record in the slot and what is left of it. A
// plain value; the characters keep two of them (sub and main slot), the
// rejoin snapshot and the two-team hand-over records keep a copy of the main one.

#include <cstdint>

struct WeaponData;

struct WeaponInventory {
    const WeaponData* _data = nullptr;  // null: the slot is empty
    int32_t _ammo = 0;                  // shots left
    float _shotDelay = 0.0f;            // cooldown before the next shot; 0: ready

    // One frame of cooldown, not below 0.
    void UpdateShotDelay(float dTime) {
        if (_shotDelay <= 0.0f) return;
        _shotDelay -= dTime;
        if (_shotDelay < 0.0f) _shotDelay = 0.0f;
    }
};
