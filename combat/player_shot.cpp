// Player: firing the weapon in hand. The shooter's client sends RpcShot to
// every client, itself included; each plays the shot on its copy of the
// shooter: projectiles, flash, animation, one round spent, the cooldown. A
// melee swing has no projectile: the attacker's client sweeps the area in
// front of it and reports the hits at once.

#include <algorithm>
#include <cmath>

#include "combat/bullet.h"
#include "combat/character_animation.h"
#include "combat/hit_authority.h"
#include "combat/player.h"
#include "combat/shot_rules.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "profile/ability_manager.h"

namespace {

constexpr float kEffectLifetime = 1.0f;

}  // namespace

float Player::GetShotDelay() const {
    const WeaponInventory* slot = GetMountedWeapon();
    if (!slot || !slot->_data) return 0.0f;
    const WeaponData* w = slot->_data;
    // This is the full cooldown of the mounted weapon with its bonuses, while GetCurrentShotDelay
    // returns what is left of it in the slot.
    return ShotRules::ShotDelay(w, _stats._bonusRpgShotDelay,
                                PlayerStats::Entry(_stats._shotDelayDic, w->_detail));
}

float Player::GetCurrentShotDelay() const {
    const WeaponInventory* slot = GetMountedWeapon();
    return slot ? slot->_shotDelay : 0.0f;
}

void Player::HalveShotDelay() {
    // Only the time still left is halved, 0.8 s to 0.4 s; the next shot sets the full cooldown
    // again.
    if (WeaponInventory* slot = _slots.GetMounted()) slot->_shotDelay *= 0.5f;
}

float Player::GetShotAngle() const {
    // The bound depends on the speed stored by the last ControlMove. A bound of 5 gives an angle
    // between -5 and 5.
    const float b =
        ShotRules::SpreadBound(_stats._minRandomRotate, _stats._maxRandomRotate, _lastMoveSpeed);
    return engine::Random::Range(-b, b);
}

bool Player::GetHeadShot(float value) const {
    // A rate of 0.1 and a value of 0.05 make a headshot of any draw up to 0.15.
    return engine::Random::value() <= _stats._headshotRate + value;
}

bool Player::UnlimitedAmmo() const {
    return _skin && _skin->_type == SKIN::TERMINATOR;
}

bool Player::OwnsShots() const {
    // A player without a network view counts as the owner, so shots also work where nothing is
    // networked.
    return !GetView() || IsOwnedHere();
}

void Player::RpcShot(const glm::vec3& pos, const glm::vec3& forward, float angle, int ownerID) {
    const WeaponInventory* slot = GetMountedWeapon();
    if (!slot || !slot->_data) return;
    const WeaponData* w = slot->_data;
    if (w->_name == "Minigun") _minigunTime = engine::Time::realtimeSinceStartup();
    if (w->_type == WEAPON_TYPE::MELEE) {
        if (CharacterAnimation* ani = _ani.get()) ani->SetAnimation(UNIT_STATUS::SHOT, 0, 1.0f);
        // Only the owner sweeps; otherwise each client would report the same hits. MeleeSweep
        // calls Shot itself, so the branch returns without ShotTail.
        if (OwnsShots()) MeleeSweep(*w);
        return;
    }
    Volley v;
    v.pos = pos;
    // Height is dropped, so the shot is aimed level.
    v.forward = {forward.x, 0.0f, forward.z};
    v.angle = angle;
    v.ownerID = ownerID;
    v.pellets = ShotRules::PelletCount(w->_count, _stats._bonusCount);
    v.origin = _shotPoint ? _shotPoint->transform()->position()
                          : transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // Power and headshot rate are fixed at the trigger, so later rounds of a burst keep them even
    // if the stats change. Fire reads the range and headshot damage afresh.
    v.power = _power;
    v.headshotRate = _stats._headshotRate;
    switch (ShotRules::Pattern(v.pellets, w->_gap)) {
        case ShotPattern::SINGLE:
            Fire(*w, v, {angle});
            ShotTail(*w);
            break;
        case ShotPattern::FAN:
            Fire(*w, v, ShotRules::FanAngles(v.pellets, angle, _stats._minSpreadAngle));
            ShotTail(*w);
            break;
        case ShotPattern::BURST:
            // The sequence spends rounds and sets the cooldown itself, so ShotTail is not called
            // for a burst.
            StartSequence(MultiShot(v));
            break;
    }
}

void Player::Fire(const WeaponData& w, const Volley& v, const std::vector<float>& angles) {
    for (float a : angles) {
        engine::GameObject* o = ResourceManager::Load(Bullet::TEMPLATE, nullptr, v.origin);
        auto* bullet = o ? o->GetComponent<Bullet>() : nullptr;
        // A projectile that fails to load is skipped; the remaining angles are still fired.
        if (!bullet) continue;
        // The bullet starts at the muzzle, but its target point is reckoned from the shooter's
        // sent position, the flat direction and the pellet's own angle.
        bullet->Initialize(_type, _team, ShotRules::TargetPoint(v.pos, v.forward, a, _stats._scope),
                           v.power, &w, _stats._headshotDamage, v.headshotRate, v.ownerID);
    }
}

void Player::ShowShot(const WeaponData& w) {
    // The flash needs a socket, a template and a successful load; the animation below plays
    // without it.
    if (engine::GameObject* socket = _shotEffectPoint.get())
        if (const engine::Template* flash = w._flash.get())
            if (engine::GameObject* f = ResourceManager::Load(flash, socket->transform(), {}))
                ResourceManager::ReleaseAtTime(f, w._flashTime);
    if (CharacterAnimation* ani = _ani.get()) ani->SetAnimation(UNIT_STATUS::SHOT, w._ani, 1.0f);
}

bool Player::EmptyMainCheck() {
    // Copies do not swap by themselves: the owner's MountWeapon sends the change to them.
    if (!OwnsShots()) return false;
    if (!_slots.MainRunDry()) return false;
    RemoveWeapon(MAIN_WEAPON_SLOT);
    MountWeapon(SUB_WEAPON_SLOT);
    return true;
}

void Player::ShotTail(const WeaponData& w) {
    // The flash comes first, while the fired weapon is still in hand. The round must be spent
    // before EmptyMainCheck, which may swap to the second slot.
    ShowShot(w);
    Shot();
    EmptyMainCheck();
    _currentShotSlow = _stats._maxShotSlow;
}

// The volley is taken by value because the sequence outlives the local one in RpcShot.
engine::Sequence Player::MultiShot(Volley v) {
    WeaponInventory* slot = _slots.GetMounted();
    if (!slot || !slot->_data) co_return;
    // The cooldown starts with the first round, not after the last.
    slot->_shotDelay = GetShotDelay();
    const int steps = slot->_data->_gapCount;
    for (int k = 0; k < steps; ++k) {
        // With a gap count of 3 and a gap of 0.1 s, rounds leave at 0, 0.1 and 0.2 s.
        if (k > 0) co_await engine::WaitSeconds(slot->_data ? slot->_data->_gap : 0.0f);
        // The slot is fetched again because the hand may have changed during the wait; an empty
        // hand ends the burst.
        slot = _slots.GetMounted();
        if (!slot || !slot->_data) co_return;
        const WeaponData& w = *slot->_data;
        Fire(w, v, ShotRules::FanAngles(v.pellets, v.angle, _stats._minSpreadAngle));
        ShowShot(w);
        if (slot->_ammo > 0 && !UnlimitedAmmo()) --slot->_ammo;
        // Restarting stops the sound queued by the previous round, so the burst leaves one reload
        // sound, timed by the cooldown still left.
        StartReloadSound(w, slot->_shotDelay);
        if (EmptyMainCheck()) {
            _currentShotSlow = _stats._maxShotSlow;
            co_return;
        }
    }
    _currentShotSlow = _stats._maxShotSlow;
}

void Player::Shot() {
    // A shot the slots refuse makes no reload sound. Success is taken to mean a mounted slot with
    // a record, which the lines below use without a check.
    if (!_slots.SpendShot(GetShotDelay(), UnlimitedAmmo())) return;
    const WeaponInventory* slot = _slots.GetMounted();
    StartReloadSound(*slot->_data, slot->_shotDelay);
}

void Player::StartReloadSound(const WeaponData& w, float cooldown) {
    if (_weaponReloadSFX) StopSequence(_weaponReloadSFX);
    _weaponReloadSFX = {};
    if (const engine::AudioClip* clip = w._reloadSound)
        _weaponReloadSFX =
            StartSequence(ReloadSound(clip, std::max(cooldown - clip->length(), 0.0f)));
}

engine::Sequence Player::ReloadSound(const engine::AudioClip* clip, float delayTime) {
    if (delayTime > 0.0f) co_await engine::WaitSeconds(delayTime);
    // The sound ends as the cooldown does.
    if (clip && gameObject()->activeInHierarchy())
        SoundManager::PlayEffect(clip, transform()->position());
}

// ---------------------------------------------------------------- melee

void Player::MeleeSweep(const WeaponData& w) {
    const float power = _power + AbilityManager::GetValue(ABILITY::MEELE);
    // The swing costs its cooldown even if it hits nobody.
    Shot();
    const glm::vec3 at = transform()->position();
    const glm::vec3 facing = transform()->forward();
    // Targets are gathered first and hit afterwards, so nothing a hit sets off can disturb the
    // walk through the unit list.
    std::vector<Unit*> hits;
    for (Unit* u : ObjectManager::GetUnitList()) {
        if (!u || u == this || !u->gameObject()->activeInHierarchy() || !u->IsLive()) continue;
        if (ShotRules::InMeleeReach(at, facing, u->transform()->position(), _stats._scope))
            hits.push_back(u);
    }
    MeleeHit(hits, w, power);
}

void Player::MeleeHit(const std::vector<Unit*>& hits, const WeaponData& w, float power) {
    Player* local = ObjectManager::GetPlayer();
    for (Unit* u : hits) {
        // The effect shows on every unit reached, before the checks below decide whether damage is
        // reported.
        if (const engine::Template* effect = w._damageEffect.get())
            if (engine::GameObject* e = ResourceManager::Load(
                    effect, nullptr, u->transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f)))
                ResourceManager::ReleaseAtTime(e, kEffectLifetime);
        const UNIT_TYPE kind = u->GetUnitType();
        // The cast below is valid only for these two kinds, so other units must leave the loop
        // here.
        if (kind != UNIT_TYPE::USER && kind != UNIT_TYPE::AI) continue;
        auto* victim = static_cast<Player*>(u);
        // Team-mates are spared as by a shot.
        HitAuthority::Teams teams;
        teams.teamMode = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
        teams.localTeam = local ? local->GetTeamNumber() : 0;
        teams.shooterKnown = true;
        teams.shooterTeam = _teamNumber;
        teams.victimTeam = victim->GetTeamNumber();
        teams.victimIsMe = victim->IsMe();
        if (HitAuthority::SparedByTeam(teams)) continue;
        // The headshot is drawn anew for each victim. With power 20 and a headshot factor of 2,
        // such a hit reports 40.
        const bool hs = engine::Random::value() <= _stats._headshotRate;
        float damage = power;
        if (hs) {
            damage = power * _stats._headshotDamage;
            victim->CriticalEffect(w._type);
        }
        // The swing is credited to the attacker itself: a bot's to the bot.
        NetworkManager::SendHit(victim, damage, hs, GetID(), w._id);
    }
    // One sound is played at the attacker, however many units were hit.
    if (!hits.empty() && w._damageSound)
        SoundManager::PlayEffect(w._damageSound, transform()->position());
}
