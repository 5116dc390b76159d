/*
 * Finds the nearest eligible target by lowering a squared limit that starts at the sight range, so
 * nothing outside it can win. Distances and ranges are both squared, which avoids square roots. A
 * separate clock tells the caller when to search.
 */
#include "world/zombie_search.h"

#include <algorithm>

bool SearchCadence::Due(float dt) {
    _currentFindTime += dt;
    if (_currentFindTime < FIND_TIME) return false;
    _currentFindTime = 0.0f;
    return true;
}

float TargetSearch::SquaredRange(float radius) {
    radius = std::max(radius, 0.0f);
    return radius * radius;
}

float TargetSearch::DetectRange(float addDetect, float perfume) {
    // With 30 added and a perfume of 10 this is 30 + 20 - 10 = 40, squared 1600.
    return SquaredRange(addDetect + DETECT_RANGE - perfume);
}

bool TargetSearch::Eligible(const ChaseCandidate& c, int damagePlayer) {
    if (!c.alive || !c.controllable || !c.active) return false;
    return !c.countsAsZombie || c.id == damagePlayer;
}

TargetSearch::Pick TargetSearch::Choose(bool owner, bool master, float addDetect, float perfume,
                                        int damagePlayer, const std::vector<ChaseCandidate>& humans,
                                        const std::vector<ChaseCandidate>& bots) {
    Pick pick;
    const float fullRange = DetectRange(addDetect, 0.0f);
    float best = owner ? fullRange : DetectRange(addDetect, perfume);
    auto consider = [&](const std::vector<ChaseCandidate>& list, Pick::Kind kind) {
        for (size_t i = 0; i < list.size(); ++i) {
            const ChaseCandidate& c = list[i];
            if (c.squaredDistance < best && Eligible(c, damagePlayer)) {
                best = c.squaredDistance;
                pick = Pick{kind, i};
            }
        }
    };
    consider(humans, Pick::Kind::HUMAN);
    if (!owner) {
        // The perfume hides the local player only; bots are seen in full.
        if (!pick.found()) best = fullRange;
        if (!master) return pick;
    }
    consider(bots, Pick::Kind::BOT);
    return pick;
}
