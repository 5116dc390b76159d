#pragma once
// Questions the design data asks of subsystems above it. The game data sits
// below the match, the bots and the profile, so instead of calling them it
// asks through these hooks, which those subsystems register when they start:
//
//   current mode          PlayManager::GetMode            (match/)
//   bots in the match     ObjectManager's bot list read through
//                         AIPlayer::GetBotData            (world/)
//   mounted weapon        WeaponManager::GetMountedData   (profile/)
//
// An unregistered hook answers as the absent subsystem would: mode DEFAULT,
// no bots, no mounted weapon. Hooks are cleared with the engine.

#include <vector>

#include "foundation/types/game_enums.h"

struct WeaponData;

class DataHooks {
public:
    using CurrentModeFn = PLAY_MODE (*)();
    // The bot record ids of the bots in the match that still exist and have
    // a record.
    using BotRecordIdsInMatchFn = std::vector<int> (*)();
    using MountedWeaponFn = const WeaponData* (*)(WEAPON_DETAIL);

    static void SetCurrentMode(CurrentModeFn fn);
    static void SetBotRecordIdsInMatch(BotRecordIdsInMatchFn fn);
    static void SetMountedWeapon(MountedWeaponFn fn);

    static PLAY_MODE CurrentMode();
    static std::vector<int> BotRecordIdsInMatch();
    static const WeaponData* MountedWeapon(WEAPON_DETAIL type);
};
