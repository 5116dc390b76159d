#pragma once
// The profile values the relay's player table is written from. Kept in one
// place so the match core reads the profile through these three lines only.

#include <string>

#include "foundation/types/design_enums.h"

class ProfileReads {
public:
    // The profile nickname, the relay's player name.
    static std::string Nickname();
    // The mounted skin id.
    static int MountedSkinId();
    // The ability's level for the current play type.
    static int AbilityLevel(ABILITY ability);
};
