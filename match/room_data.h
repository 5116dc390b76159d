#pragma once
// The rejoin snapshot of the local player: what he had when the connection
// was lost, restored into his new character after the rejoin.

#include <map>
#include <optional>

#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"
#include "match/weapon_inventory.h"

struct MissionData;

struct RoomData {
    float _hp = 0.0f;
    int _zombie_kill = 0;
    int _player_kill = 0;
    int _special_kill = 0;
    int _carry_Chicken = 0;
    int _food = 0;  // the match's human coins
    int _rebirth = 0;
    glm::vec3 _position{0.0f};
    std::optional<WeaponInventory> _mainWeapon;  // none: empty slot or a chicken
    std::map<INVENTORY, int> _inventories;       // ascending by kind
    const MissionData* _missionData = nullptr;
    float _missionValue = 0.0f;
    bool _death = false;
    int _zFood = 0;  // the match's zombie food
};
