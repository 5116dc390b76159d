#pragma once
// The numbers of the master's spawning: the first wave, the bot level by
// the local player's experience, the caps by room grade, the interval of
// the periodic zombie and its normal-then-special pattern, when a bot joins,
// and the next bot id. Pure functions and a small counter.

#include <cstddef>
#include <vector>

#include "foundation/types/game_enums.h"

struct EtcData;

// Zombies and bots a room keeps fewer than.
struct SpawnCaps {
    int zombies = 0;
    int bots = 0;
};

class SpawnRules {
public:
    // The first wave, spawned once per match.
    static constexpr int FIRST_WAVE_NORMAL = 32;
    static constexpr int FIRST_WAVE_SPECIAL = 8;
    static constexpr int FIRST_WAVE_BOTS = 3;
    // A periodic bot joins only while humans plus bots number at most this.
    static constexpr int MAX_UNITS_FOR_BOT = 5;
    // Seconds per registered zombie between two periodic zombies.
    static constexpr float ZOMBIE_INTERVAL_PER_ZOMBIE = 0.1f;

    // Level 1 up to the first value of "bot_level_exp" (both truncated),
    // 2 up to the second, 3 above; 1 without the record.
    static int BotLevel(int soloExperience, const EtcData* botLevelExp);
    // Grades 1 and 2: 30 zombies, 3 bots; any other grade: 40 and 4.
    static SpawnCaps CapsForGrade(int grade);
    // Seconds between periodic zombies with `zombies` registered.
    static float ZombieInterval(size_t zombies);
    // Whether a periodic bot joins.
    static bool AddsBot(int humans, int bots, const SpawnCaps& caps);
    // The id of the next bot: one below both the last id this client gave
    // and the smallest bot id in use (a new master may find bots it did not
    // make); past the smallest int it starts again at -1. Ids 0 and above
    // (substitutes for players) are not bot ids and are ignored.
    static int NextBotId(int lastIssued, const std::vector<int>& idsInUse);
};

// The periodic zombies: five normal ones, then a special one, repeating.
class ZombiePattern {
public:
    static constexpr int NORMALS_BEFORE_SPECIAL = 5;

    ZOMBIE_TYPE Next();
    int NormalCount() const { return _currentNormalZombieCount; }

private:
    int _currentNormalZombieCount = 0;
};
