#pragma once
// A team's chicken delivery area of the two-team mode. So far: its team,
// by which the registry files it; the delivery joins with the field-object
// subsystem.

#include "platform/core/component.h"

class ChickenZone : public engine::Behaviour {
public:
    // Set in the scene.
    int _team = 0;

    int GetTeam() const { return _team; }
};
