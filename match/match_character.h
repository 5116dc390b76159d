#pragma once
// A player or bot as the match core sees it. The character classes are built
// above this library and implement it; the match rules (game over, the rejoin
// snapshot, the two-team deal, the send helpers) reach characters only
// through it. Names follow the characters' own operations, so a character
// implements each by the member it has anyway.

#include <map>
#include <string>

#include "foundation/types/game_enums.h"
#include "match/weapon_inventory.h"

namespace engine {
class GameObject;
}
class NetworkView;
struct WeaponData;

class MatchCharacter {
public:
    static constexpr int SUB_WEAPON_SLOT = 0;
    static constexpr int MAIN_WEAPON_SLOT = 1;

    virtual ~MatchCharacter() = default;

    // Identity.
    virtual engine::GameObject* GetCharacterObject() const = 0;
    virtual NetworkView* GetView() const = 0;  // null before it is bound
    virtual UNIT_TYPE GetUnitType() const = 0;
    // A human's relay player id; a bot's (negative) id, or for a two-team
    // substitute the relay player id of the player it stands in for.
    virtual int GetID() const = 0;
    virtual std::string GetNickname() const = 0;
    // Its destruction has begun.
    virtual bool IsDestroy() const = 0;

    // State.
    virtual int GetTeamNumber() const = 0;
    virtual int GetCurrentPoint() const = 0;
    virtual UNIT_STATUS GetStatus() const = 0;
    virtual void SetStatus(UNIT_STATUS status) = 0;
    // The player left the match on the ship.
    virtual bool IsEnd() const = 0;
    virtual float GetCurrentHP() const = 0;
    virtual void SetCurrentHP(float hp) = 0;

    // Counters of this match.
    virtual int GetKillPlayerCount() const = 0;
    virtual int GetKillZombieCount() const = 0;
    virtual int GetKillSpecialCount() const = 0;
    virtual int GetCarryCount() const = 0;
    virtual void AddKillPlayerCount(int count) = 0;
    virtual void AddKillZombieCount(int count) = 0;
    virtual void AddKillSpecialCount(int count) = 0;
    virtual void AddCarryCount(int count) = 0;

    // Weapon slots.
    virtual const WeaponInventory* GetMainWeapon() const = 0;  // null: never written
    virtual int GetMountWeaponSlot() const = 0;
    virtual void RemoveWeapon(int slot) = 0;
    virtual void MountWeapon(int slot) = 0;
    virtual void PickupWeapon(const WeaponData* weapon, int ammo) = 0;

    // Inventory: held count (equipment: level) per kind; null when none is held.
    virtual const std::map<INVENTORY, int>* GetAllInventory() const = 0;
    virtual void ReleaseInventory() = 0;

    // Two-team display: the overhead name label and the ground shadow.
    virtual void InitNicknameUI(int teamNumber, int myTeamNumber) = 0;
    virtual void InitShadow(int teamNumber) = 0;
};
