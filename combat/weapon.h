#pragma once
// The display model of a weapon outside a match (the lobby's character
// preview): which record it shows, turned to lie in the hand.

#include "platform/core/component.h"

struct WeaponData;

class Weapon : public engine::Behaviour {
public:
    // Stores the record and turns the model to the Euler angles (0, 90, 90).
    void Initialize(const WeaponData* data);
    const WeaponData* GetData() const { return _data; }

private:
    const WeaponData* _data = nullptr;
};
