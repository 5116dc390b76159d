#pragma once
// The treasure zombie: a rare zombie that never attacks. The master walks it
// from one random spawn point to the next (its behaviour tree's wander
// leaf), drops a fake coin every few seconds while it lives and scatters six
// treasure coins when it is killed. At most one lives at a time.
//
// It is never taken over: there is no target search, so it stays with the
// master, and the other clients follow its stream. It picks a new waypoint
// when a check every 3 s finds it made less than 3 m of progress, or its way
// is only partly walkable.

#include <glm/vec3.hpp>

#include "platform/core/sequence.h"
#include "world/treasure_wander.h"
#include "world/zombie.h"

class BehaviorTreeZombie;
struct ItemData;

class TreasureZombie : public Zombie {
public:
    static constexpr float HP_BAR_TIME = 10.0f;
    static constexpr float DEFAULT_MOVE_DISTANCE = StuckCheck::DEFAULT_MOVE_DISTANCE;
    // Seconds from death to removal.
    static constexpr float DEATH_TIME = 5.0f;

    void Initialize(UNIT_TYPE type) override;
    using Zombie::Damage;
    void Damage(float d, bool critical, int viewID, int weaponID) override;
    // Heads for `target` (the agent comes on when it is off).
    void AgentMove(const glm::vec3& target);
    // The wander leaf asks: a new waypoint is due (no progress, or a way
    // only partly walkable). Answers true once per finding.
    bool NeedsNewWaypoint();
    engine::Sequence DropCoin();

    float GetCoinTime() const { return _coin.Interval(); }

    void OnDestroy() override;

protected:
    void FirstFrame() override;
    void PerFrame() override;

private:
    engine::Ref<BehaviorTreeZombie> _bt;
    const ItemData* _coinRecord = nullptr;  // "food_treasure", dropped at death
    const ItemData* _dropCoin = nullptr;    // "food_fake", dropped while alive
    CoinClock _coin;
    StuckCheck _stuck;
    bool _repick = false;
};
