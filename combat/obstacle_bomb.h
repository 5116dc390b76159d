#pragma once
// The ground area an obstacle grenade leaves where it bursts: honey that
// slows every unit standing in it, or fire that burns them. Each client
// makes its own copy where its copy of the grenade burst and scans its own
// copies of the units every 0.1 s; players and bots take the fire's damage
// only on the client that owns them, zombies on every client's copy.
//
// A unit is slowed while any honey area holds it: overlapping areas keep it
// slowed until it has left them all, and an area that ends lets go of
// exactly the units it held. Distances are measured on the ground plane.

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <glm/vec3.hpp>

#include "profile/bomb_type.h"

namespace engine {
class Animator;
}
class Unit;
struct WeaponData;

class ObstacleBomb : public engine::Behaviour {
public:
    static constexpr float DEFAULT_DURATION = 5.0f;
    // Seconds between scans.
    static constexpr float FIND_PERIOD = 0.1f;
    // The fade-out plays over the last second.
    static constexpr float FADE_OUT = 1.0f;

    // Set on the template.
    BOMB_TYPE _type = BOMB_TYPE::HONEY;

    // Lays the area of `data` (its damage-effect template) with `radius` at
    // `pos` for the thrower `ownerID`. Null when the record has no area.
    static ObstacleBomb* Create(const WeaponData* data, float radius, const glm::vec3& pos,
                                int ownerID);

    void Initialize(const WeaponData* data, float radius, int id);
    // One scan of the units (every FIND_PERIOD).
    void FindTarget();
    float GetObstacleTime() const { return _time; }
    float GetDuration() const { return DEFAULT_DURATION; }
    float GetRadiusSq() const { return _radius; }

    // Whether any honey area holds the unit, and forgetting a unit that goes.
    static bool InHoney(const Unit* unit);
    static void ForgetUnit(const Unit* unit);

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Spares(const Unit& unit) const;
    void SetHoney(Unit& unit, bool inside);

    float _time = 0.0f;
    float _timer = 0.0f;
    float _findTime = 0.0f;
    float _radius = 0.0f;  // squared
    float _duration = DEFAULT_DURATION;
    const WeaponData* _data = nullptr;
    int _ownerID = 0;
    // The thrower's team number when the area was laid (the two-team mode):
    // team-mates other than the thrower are spared, even after the thrower
    // has left the room.
    int _ownerTeam = 0;
    engine::Ref<engine::Animator> _ani;
    bool _out = false;
};

// The blinking light of a bomb model: on and off for half a second each.
class PipeBomb : public engine::Behaviour {
public:
    static constexpr float BLINK = 0.5f;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Behaviour> _light;
    float _lightTime = 0.0f;
};
