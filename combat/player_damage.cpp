// Player: how a human player takes a hit. Hits are found and reported by
// the attacker's side and arrive on the client that owns the victim, so
// every reduction uses the victim's own equipment, skin and abilities.
// Calls from anyone but the client that reports for the attacker, or that
// claim more than the weapon could deal, are dropped on receipt.

#include <cmath>

#include <glm/geometric.hpp>

#include "combat/claim_bounds.h"
#include "combat/damage_rules.h"
#include "combat/hit_authority.h"
#include "combat/match_reports.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/random.h"
#include "profile/ability_manager.h"
#include "world/zombie.h"

namespace {

constexpr float kEffectLifetime = 1.0f;
const glm::vec3 kEffectOffset{0.0f, 2.0f, 0.0f};

void ShowEffect(engine::Transform* parent, const char* path) {
    if (engine::GameObject* e = ResourceManager::Load(path, parent, kEffectOffset))
        ResourceManager::ReleaseAtTime(e, kEffectLifetime);
}

// The sender drives a zombie here (the master drives the ones nobody has).
bool ControlsAZombie(const RpcInfo& info) {
    if (info.FromMaster()) return true;
    for (Zombie* z : ObjectManager::GetZombieList()) {
        NetworkView* view = z ? z->GetView() : nullptr;
        if (view && view->GetOwnerID() == info.sender) return true;
    }
    return false;
}

}  // namespace

bool Player::AcceptsHit(const RpcInfo& info, const char* call, int ownerID, int weaponID,
                        float power, bool headShot, const float* range) {
    const WeaponData* w = DataManager::GetWeaponData(weaponID);
    if (!w) {
        _claimLog.Dropped(call, info.sender, "unknown weapon");
        return false;
    }
    const HitCeiling ceiling = ClaimBounds::Ceiling(*w);
    HitAuthority::Claim claim;
    claim.ownerID = ownerID;
    claim.sender = info.sender;
    claim.senderIsMaster = info.FromMaster();
    claim.zombieWeapon = ceiling.zombieWeapon;
    claim.senderControlsAZombie = ceiling.zombieWeapon && ControlsAZombie(info);
    if (!HitAuthority::FromReporter(claim)) {
        _claimLog.Dropped(call, info.sender, "not the attacker's reporter");
        return false;
    }
    const bool within = range ? ClaimBounds::BlastWithin(ceiling, power, *range)
                              : ClaimBounds::HitWithin(ceiling, power, headShot);
    if (!within) {
        _claimLog.Dropped(call, info.sender, "beyond what the weapon deals");
        return false;
    }
    return true;
}

bool Player::TakesHitsHere() const {
    return IsOwnedHere() && !_isLeave && IsMe() && gameObject()->activeInHierarchy() &&
           !PlayManager::IsGameOver();
}

void Player::Damage(float d, float range, glm::vec3 pos, int ownerID, int weaponID) {
    if (TakesHitsHere()) {
        const float dist = glm::length(pos - transform()->position());
        d = DamageRules::BlastFalloff(d, range, dist,
                                      AbilityManager::GetValue(ABILITY::EXPLOSION_DETECT));
    }
    Damage(d, false, ownerID, weaponID);
}

void Player::Damage(float d, bool critical, int ownerID, int weaponID) {
    if (!TakesHitsHere()) return;
    if (_invincibilityTime > 0.0f) {
        BlockEffect();
        return;
    }
    const WeaponData* weapon = DataManager::GetWeaponData(weaponID);
    HitIntake hit;
    hit.d = d;
    hit.critical = critical;
    hit.untamedZombie = ownerID == 0;
    if (ownerID != 0) {
        const SkinData* attacker = DataManager::GetSkinData(ObjectManager::GetUserSkin(ownerID));
        const SkinData* mine = GetSkin();
        if (attacker && attacker->_type == SKIN::MAID && mine && mine->_gender == GENDER::MALE)
            hit.maidBonus = attacker->_value;
    }
    hit.zombieHunter = AbilityManager::GetValue(ABILITY::ZOMBIE_HUNTER);
    hit.piercing = DamageRules::IsPiercing(weapon);
    hit.dropDamage = _stats._dropDamage;
    hit.pan = _stats._pan;
    hit.headBlock = _stats._headBlock;
    hit.helmet = _stats._helmet;
    hit.armor = _stats._armor;
    hit.headshotResist = AbilityManager::GetValue(ABILITY::HEADSHOT_RESIST);
    const HitOutcome out = DamageRules::Intake(hit, [] { return engine::Random::value(); });
    if (out.dropped) return;
    if (out.blocked) BlockEffect();

    const float before = _currentHP;
    Unit::Damage(out.dealt, critical, ownerID, weaponID);
    // Only the hit that takes the last HP announces the death: a second hit
    // before the death call comes back must not send another.
    if (_currentHP == 0.0f) {
        if (before > 0.0f) Die(ownerID, weaponID);
        return;
    }
    if (out.blocked) return;
    if (critical && weapon) CriticalEffect(weapon->_type);
    MatchReports::DamageTaken(out.dealt);
    if (_hpRecovery > 0.0f) _hpRecovery = std::max(_hpRecovery - out.dealt, 0.0f);
    PlayHitSound();
}

void Player::BlockEffect() {
    ShowEffect(transform(), "Prefab/Effect/Block");
    SoundManager::PlayEffect(PAN_SOUND, transform()->position());
}

void Player::CriticalEffect(WEAPON_TYPE type) {
    ShowEffect(transform(),
               type == WEAPON_TYPE::MELEE ? "Prefab/Effect/Critical" : "Prefab/Effect/HeadShot");
}

bool Player::GetPan(float value) const {
    return value >= engine::Random::value();
}
