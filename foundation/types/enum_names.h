#pragma once
// Names of enumeration values as the logs show them ("TEAM_POINT", "HUMAN").

#include "foundation/types/game_enums.h"

const char* ToString(PLAY_MODE mode);
const char* ToString(PLAY_TYPE type);
