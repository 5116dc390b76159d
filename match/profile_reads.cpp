/*
 * Answers the match's questions about the local profile by asking the profile managers anew each
 * time, storing nothing.
 */
#include "match/profile_reads.h"

#include "profile/ability_manager.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"

std::string ProfileReads::Nickname() {
    return UserManager::GetNickname();
}

int ProfileReads::MountedSkinId() {
    return SkinManager::GetMountedID();
}

int ProfileReads::AbilityLevel(ABILITY ability) {
    return AbilityManager::GetLevel(ability);
}
