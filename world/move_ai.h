#pragma once
// The leaf of a bot with nothing better to do: it heals when hurt, and
// otherwise wanders between waypoints chosen by its kind (an assassin
// between hiding points, a stoker after the top player, everyone else
// between spawn points), lingering a while at each. A team player heads
// for the chicken instead, or for the chicken points while a chicken crate
// falls, looking again every 10 seconds.
//
// Always answers true: healing, lingering or wandering. In battle it does
// nothing.

#include "foundation/types/game_enums.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "world/behavior_tree.h"

class AIPlayer;

class MoveAI : public Node {
public:
    MoveAI(AIPlayer* player, float waitTime) : _player(player), _waitTime(waitTime) {}

    bool Run() override;

    engine::GameObject* GetTarget() const { return _target.get(); }
    float GetWaitTime() const { return _waitTime; }

private:
    // Starts a heal when hurt and holding something that helps; false when
    // the bot is not casting afterwards.
    bool Heal();
    void TargetChicken();
    void ChooseWaypoint();

    engine::Ref<AIPlayer> _player;
    engine::Ref<engine::GameObject> _target;
    float _castTime = 0.0f;
    float _castTimer = 0.0f;
    float _waitTime = 0.0f;
    float _waitTimer = 0.0f;
    float _chickenTimer = 0.0f;
    INVENTORY _inven = INVENTORY::HEAL;
};
