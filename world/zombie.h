#pragma once
// A zombie of the match. So far: a unit of type ZOMBIE that the registry
// lists; targeting, attacks, taming and the stream join with the zombie
// subsystem.

#include "combat/unit.h"

class Zombie : public Unit {
public:
    Zombie() { _type = UNIT_TYPE::ZOMBIE; }

    // The relay player id of whoever tamed it; 0 for a wild zombie.
    int GetTeamID() const { return _tamerID; }
    void SetTeamID(int id) { _tamerID = id; }

private:
    int _tamerID = 0;
};
