#pragma once
// A spawn point of the map. The registry files every point of the scene by
// kind when it is created; players, bots and zombies are placed at them.

#include <cstdint>

#include "platform/core/component.h"

class RegenPoint : public engine::Behaviour {
public:
    enum class TYPE : int32_t { ALL = 0, WAIT = 1, TEAM = 2, CHICKEN = 3 };

    // Set in the scene.
    bool _hide = false;      // a hiding point for bots (whatever its kind)
    TYPE _type = TYPE::ALL;  // kind of point
    int _teamNumber = 0;     // team of a TEAM point

    bool IsHide() const { return _hide; }
    TYPE GetRegenType() const { return _type; }
    int GetTeamNumber() const { return _teamNumber; }
};
