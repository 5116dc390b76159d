#pragma once
// A two-team player's state, kept while a bot stands in for him (or he for
// the bot) so the one who takes over goes on with it.

#include <optional>
#include <string>

#include "match/weapon_inventory.h"

struct TeamData {
    int _skinId = 0;
    int _zombie_kill = 0;
    int _player_kill = 0;
    int _special_kill = 0;
    int _carry_Chicken = 0;
    int _teamNumber = 0;
    std::optional<WeaponInventory> _mainWeapon;
    std::string _nickname;  // for display only; records are not found by it
};
