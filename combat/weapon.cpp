/*
 * Stores the weapon's record and sets its model's local rotation.
 */
#include "combat/weapon.h"

#include "platform/core/transform.h"

void Weapon::Initialize(const WeaponData* data) {
    _data = data;
    transform()->SetLocalEulerAngles({0.0f, 90.0f, 90.0f});
}
