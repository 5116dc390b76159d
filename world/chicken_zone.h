#pragma once
// A team's chicken delivery area of the two-team mode. When a living,
// human-form carrier of the zone's team brings the chicken within about
// 5.5 m, the zone announces the delivery with "RpcChickenScore" through the
// carrier's view; the receiver takes the chicken from the carrier and
// credits him and his team, which ends the condition, so a delivery is
// announced once. Each client checks its own player; the master also the
// bots, with or without a player of its own.

#include "combat/player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "world/chicken_delivery.h"

class ChickenZone : public engine::Behaviour {
public:
    static constexpr float PICKUP_AREA = ChickenDelivery::PICKUP_AREA;
    // Seconds the delivery effect shows.
    static constexpr float EFFECT_TIME = 3.0f;

    // Gives a map's zone marker, placed already, its zone for `team` and its
    // delivery effect.
    static ChickenZone* Build(engine::GameObject& zone, int team);

    // Set in the scene.
    int _team = 0;
    engine::Ref<engine::GameObject> _effect;  // may be absent

    int GetTeam() const { return _team; }
    // Shows the delivery effect for 3 s.
    void PlayEffect();

    void Update() override;

private:
    // Announces a delivery by this carrier when it makes one.
    void Check(Player& carrier);
    engine::Sequence EffectRelease();

    engine::Ref<Player> _player;
};
