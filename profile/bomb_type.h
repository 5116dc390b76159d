#pragma once
// The kind of bomb the profile's GRENADE-class weapon is; the bomb button
// and the fire and honey areas of a match take their form from it.

#include <cstdint>

enum class BOMB_TYPE : int32_t { NONE = 0, GRENADE = 1, MINE = 2, HONEY = 3, FIRE = 4 };
