#pragma once
// The leaf of a team player and the chicken: standing within 2 m of the
// chicken box it picks the chicken up, and while it carries the chicken it
// runs to a chicken zone of its own team, the same one until it delivers.
// The zone scores the delivery.
//
// Answers true while the bot carries the chicken to a zone; false when no
// chicken exists, the bot does not carry it, or its team has no zone.

#include "platform/core/ref.h"
#include "world/behavior_tree.h"
#include "world/chicken_zone.h"

class AIPlayer;

class ChickenRun : public Node {
public:
    explicit ChickenRun(AIPlayer* player) : _player(player) {}

    bool Run() override;
    // Whether a chicken (or a chicken air drop) exists; picks the chicken up
    // when its box lies within reach.
    bool FindChicken();
    // Heads for the zone; false when the team has none.
    bool RunawayChicken();

    ChickenZone* GetZone() const { return _zone.get(); }

private:
    engine::Ref<AIPlayer> _player;
    engine::Ref<ChickenZone> _zone;
};
