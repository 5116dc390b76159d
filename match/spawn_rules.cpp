/*
 * Works out the numbers of spawning from the arguments alone; only ZombiePattern carries state
 * from one call to the next.
 */
#include "match/spawn_rules.h"

#include <algorithm>
#include <limits>

#include "foundation/data/records/etc_data.h"

int SpawnRules::BotLevel(int soloExperience, const EtcData* botLevelExp) {
    if (!botLevelExp) return 1;
    const int first = static_cast<int>(botLevelExp->_val1);
    const int second = static_cast<int>(botLevelExp->_val2);
    if (soloExperience <= first) return 1;
    if (soloExperience <= second) return 2;
    return 3;
}

SpawnCaps SpawnRules::CapsForGrade(int grade) {
    if (grade == 1 || grade == 2) return {30, 3};
    return {40, 4};
}

// Grows with the crowd: 30 zombies give 3 seconds, none gives 0.
float SpawnRules::ZombieInterval(size_t zombies) {
    return static_cast<float>(zombies) * ZOMBIE_INTERVAL_PER_ZOMBIE;
}

bool SpawnRules::AddsBot(int humans, int bots, const SpawnCaps& caps) {
    // The limit is tested before the bot joins, so 3 humans and 2 bots still admit one.
    return humans + bots <= MAX_UNITS_FOR_BOT && bots < caps.bots;
}

int SpawnRules::NextBotId(int lastIssued, const std::vector<int>& idsInUse) {
    // Starting at 0 or below makes the first id -1. With -2 issued last and -5 and 3 in use, the
    // result is -6.
    int smallest = std::min(lastIssued, 0);
    for (int id : idsInUse)
        if (id < 0) smallest = std::min(smallest, id);
    if (smallest <= std::numeric_limits<int>::min() + 1) return -1;
    return smallest - 1;
}

ZOMBIE_TYPE ZombiePattern::Next() {
    // Five calls count up to 5; the sixth resets the count and gives the special one.
    if (_currentNormalZombieCount >= NORMALS_BEFORE_SPECIAL) {
        _currentNormalZombieCount = 0;
        return ZOMBIE_TYPE::SPECIAL;
    }
    ++_currentNormalZombieCount;
    return ZOMBIE_TYPE::NORMAL;
}
