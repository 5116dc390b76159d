#pragma once
// The leaf that makes a bot fight. Every scan period it looks through the
// registry for the nearest enemy it can see; it closes in until the enemy
// is within its weapon's reach, turns onto it with a lag that depends on
// its aim, dodges about while it fights and fires whenever its weapon is
// ready. Any unit can be a target: a player, a bot or a zombie.
//
// Answers false only when it has no usable target and the bot is not in
// battle; otherwise true (chasing, attacking, or standing by in battle).

#include <glm/vec3.hpp>

#include "combat/unit.h"
#include "platform/core/ref.h"
#include "world/behavior_tree.h"

class AIPlayer;

class BattlePlayer : public Node {
public:
    explicit BattlePlayer(AIPlayer* player);

    bool Run() override;

    // One scan when the period is up: the nearest visible living enemy
    // within 30 m replaces the target; none seen and no target ends the battle.
    void FindTarget();
    // True: shoot now. False: no target or weapon, chasing, or the target
    // got away (dropped, battle over).
    bool MoveTarget();
    // Turn, dodge and fire.
    void AttackTarget();
    // Whether the bot sees from `eye`, facing `forward`, what stands at
    // `targetEye`: an idle assassin anything within 15 m; anyone else what
    // lies in its view cone with no obstacle between.
    bool FindVisibleTargets(const glm::vec3& eye, const glm::vec3& forward,
                            const glm::vec3& targetEye);

    Unit* GetTarget() const { return _targetPlayer.get(); }
    float GetFindTime() const { return _findTime; }
    // The view of the last visibility test, in degrees.
    float viewAngle = 0.0f;

private:
    engine::Ref<AIPlayer> _player;
    engine::Ref<Unit> _targetPlayer;
    float _findTimer = 0.0f;
    float _attackTimer = 0.0f;
    float _moveTimer = 0.0f;
    float _targetNear = 0.0f;
    glm::vec3 _randomPos{0.0f};
    float _moveTime = 0.0f;
    float _findTime = 0.0f;
    float _followAim = 0.0f;
};
