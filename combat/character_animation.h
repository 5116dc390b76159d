#pragma once
// Drives a unit's animator from its status and weapon: the walk speed, the
// shot flag with its one-clip sequence, the death trigger and the idle
// variant. Bound to the unit and to its body's animator after every body
// load (Unit::Initialize); without either, or without a controller on the
// animator, it does nothing.

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace engine {
class Animator;
}
class Unit;

class CharacterAnimation : public engine::Behaviour {
public:
    // Weapon animation type of melee weapons.
    static constexpr int MELEE_ANI = 7;

    void SetUnit(Unit* unit) { _unit = unit; }
    void SetAnimator(engine::Animator* animator) { _ani = animator; }
    engine::Animator* GetAnimator() const { return _ani.get(); }

    // Sets the animator's parameters for the status; `speed` is not used.
    // SHOT starts the shot sequence (not for zombies); DIE plays once until
    // PlayIdle or ResetAnimation.
    void SetAnimation(UNIT_STATUS status, int weaponType, float speed);
    void SetIdleType(int type);
    // The idle state on both layers; the death may play again.
    void PlayIdle();
    void ResetAnimation();
    // "Speed_f"; 0 without animator.
    float GetSpeed() const;
    bool IsDeathPlayed() const { return _death; }

private:
    engine::Animator* Ready() const;
    engine::Sequence Shot(int weaponType);

    engine::Ref<Unit> _unit;
    engine::Ref<engine::Animator> _ani;
    bool _death = false;
};
