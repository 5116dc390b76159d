/*
 * Adds up frame time until a strike is due, then picks strike or chase from the squared distance.
 */
#include "world/zombie_attack.h"

#include "world/zombie_search.h"

bool AttackCycle::InReach(float squaredDistance, float reach) {
    return squaredDistance < TargetSearch::SquaredRange(reach);
}

AttackCycle::Step AttackCycle::Advance(float dt, float weaponTime, float reach, bool ranged,
                                       float squaredDistance) {
    _attackTimer += dt;
    // Distance is judged only when a strike is due, so leaving and returning in between changes
    // nothing.
    if (_attackTimer <= weaponTime) return Step::WAIT;
    _attackTimer = 0.0f;
    if (squaredDistance > TargetSearch::SquaredRange(reach + RESUME_MARGIN)) {
        Reset(weaponTime);
        return Step::CHASE;
    }
    return ranged ? Step::THROW : Step::HIT;
}
