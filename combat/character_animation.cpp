/*
 * Turns a unit's status into animator parameters and leaves the choice of clip to the controller's
 * transitions. SetAnimation writes the parameters and, for a shot by anyone but a zombie, starts
 * the Shot sequence, which waits for the clip and then lowers the shot flag. The death flag lets
 * DIE run once; PlayIdle and ResetAnimation clear it, so a reused unit must pass through one of
 * them before it can die again.
 */
#include "combat/character_animation.h"

#include "combat/player.h"
#include "combat/unit.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

// SetAnimation alone needs unit, animator and controller together; the other methods ask just for
// the animator.
engine::Animator* CharacterAnimation::Ready() const {
    engine::Animator* a = _ani.get();
    if (!a || !_unit.get() || !a->controller()) return nullptr;
    return a;
}

void CharacterAnimation::SetAnimation(UNIT_STATUS status, int weaponType, float) {
    engine::Animator* a = Ready();
    if (!a) return;
    const bool zombie = _unit->GetUnitType() == UNIT_TYPE::ZOMBIE;
    if (!zombie) a->SetInteger("WeaponType_int", weaponType);
    switch (status) {
        case UNIT_STATUS::IDLE:
            a->SetFloat("Speed_f", 0.0f);
            if (zombie) a->SetBool("Shoot_b", false);
            break;
        case UNIT_STATUS::MOVE:
            a->SetFloat("Speed_f", 1.0f);
            if (zombie) a->SetBool("Shoot_b", false);
            break;
        case UNIT_STATUS::SHOT_READY:
            a->SetFloat("Speed_f", 0.0f);
            a->SetBool("Shoot_b", false);
            break;
        case UNIT_STATUS::SHOT_MOVE:
            a->SetFloat("Speed_f", 1.0f);
            break;
        case UNIT_STATUS::SHOT:
            a->SetBool("Shoot_b", true);
            if (!zombie) StartSequence(Shot(weaponType));
            break;
        case UNIT_STATUS::DIE:
            if (_death) break;
            // A melee Shot still waiting would later put the mounted weapon's type back over the 1
            // set below.
            StopAllSequences();
            _death = true;
            a->SetBool("Shoot_b", false);
            a->SetTrigger("Death_t");
            a->SetInteger("WeaponType_int", 1);
            a->SetFloat("Speed_f", 0.0f);
            if (zombie) a->SetInteger("DeathType_int", engine::Random::Range(1, 3));
            break;
        default:
            break;  // DASH, READY and NULL only change the weapon type
    }
}

engine::Sequence CharacterAnimation::Shot(int weaponType) {
    float timer = 0.0f;
    for (;;) {
        timer += engine::Time::deltaTime();
        engine::Animator* a = _ani.get();
        // Read anew each frame, because layer 1 may still be in its 2 s idle when the sequence
        // starts. Once "Shot_7" is playing, the wait ends at 0.8 s, counted from the start of the
        // sequence.
        if (!a || timer >= a->GetCurrentAnimatorStateInfo(1).length) break;
        co_await engine::NextFrame();
    }
    engine::Animator* a = _ani.get();
    if (!a) co_return;
    if (weaponType == MELEE_ANI) {
        auto* player = dynamic_cast<Player*>(_unit.get());
        if (player && player->GetUnitType() == UNIT_TYPE::USER &&
            player->GetTeam() == TEAM::PLAYER) {
            player->SetShot(false);
            a->SetInteger("WeaponType_int", player->GetMountWeaponAni());
        }
    }
    a->SetBool("Shoot_b", false);
}

void CharacterAnimation::SetIdleType(int type) {
    if (engine::Animator* a = _ani.get()) a->SetInteger("Idle_int", type);
}

void CharacterAnimation::PlayIdle() {
    if (engine::Animator* a = _ani.get()) {
        // The death states have no transition out, so the idle has to be forced.
        a->Play("m_pistol_idle_A", 0);
        a->Play("m_pistol_idle_A", 1);
    }
    _death = false;
}

void CharacterAnimation::ResetAnimation() {
    _death = false;
    // A trigger not yet consumed would otherwise start the death on the revived unit.
    if (engine::Animator* a = _ani.get()) a->ResetTrigger("Death_t");
}

float CharacterAnimation::GetSpeed() const {
    engine::Animator* a = _ani.get();
    return a ? a->GetFloat("Speed_f") : 0.0f;
}
