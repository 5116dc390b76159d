#pragma once
// The treasure zombie's behaviour tree: Sequence(CheckDeath, MoveZombie),
// walked from the root every frame on the master only.

#include <memory>

#include "match/regen_point.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "world/behavior_tree.h"

class TreasureZombie;
class Unit;

// Succeeds while its unit is alive.
class CheckDeath : public Node {
public:
    explicit CheckDeath(Unit* unit);
    bool Run() override;

private:
    engine::Ref<Unit> _unit;
};

// The treasure zombie's wandering: a random spawn point at a time, a new one
// once within 5 m of it or when the zombie asks for one. Always succeeds.
class MoveZombie : public Node {
public:
    explicit MoveZombie(TreasureZombie* zombie);
    bool Run() override;
    RegenPoint* GetWaypoint() const { return _pt.get(); }

private:
    engine::Ref<TreasureZombie> _zombie;
    engine::Ref<RegenPoint> _pt;
};

class BehaviorTreeZombie : public engine::Behaviour {
public:
    // Builds the tree afresh for `zombie`.
    void Initialize(TreasureZombie* zombie);
    const MoveZombie* GetMoveZombie() const { return _moveZombie.get(); }

    void Update() override;

private:
    engine::Ref<TreasureZombie> _zombie;
    std::shared_ptr<Sequence> _root;
    std::shared_ptr<CheckDeath> _checkDeath;
    std::shared_ptr<MoveZombie> _moveZombie;
};
