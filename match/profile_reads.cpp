#include "match/profile_reads.h"

// The profile managers that own these values (UserManager, SkinManager,
// AbilityManager) are not in the profile library yet; until they are, a
// player goes to the relay with no nickname, skin 0 and no ability levels.

std::string ProfileReads::Nickname() {
    return {};
}

int ProfileReads::MountedSkinId() {
    return 0;
}

int ProfileReads::AbilityLevel(ABILITY) {
    return 0;
}
