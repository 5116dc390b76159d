/*
 * Flies a pooled projectile from arming to its end and passes on the damage it does. The
 * Initialize overloads set the flight up through Arm; Update then works out one step per frame and
 * gives it to DefualtBullet for direct hits or BoomBullet for weapons that blast. These hand the
 * units they strike to the Damage methods, and Finish shows the effect and gives the projectile
 * back. `_data` doubles as the sign of being in flight: Finish nulls it unless a piercing shot has
 * just struck a unit, so code that runs after Finish must return or test it.
 */
#include "combat/bullet.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "combat/blast_sight.h"
#include "combat/hit_authority.h"
#include "combat/obstacle_bomb.h"
#include "combat/player.h"
#include "combat/projectile_flight.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/body.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "profile/ability_manager.h"
#include "profile/weapon_manager.h"
#include "world/zombie.h"

namespace {

// Searches the parents too, since the collider that was hit may belong to a child of the unit.
// Null means scenery, which ends a plain bullet's flight.
Unit* UnitOf(const engine::RaycastHit& hit) {
    engine::GameObject* o = hit.gameObject();
    return o ? o->GetComponentInParent<Unit>() : nullptr;
}

bool IsExplosive(const WeaponData& w) {
    return w._type == WEAPON_TYPE::BOOM || w._type == WEAPON_TYPE::OBSTACLE;
}

}  // namespace

// ---------------------------------------------------------------- arming

void Bullet::Arm(UNIT_TYPE parentUnitType, TEAM parentTeam, const glm::vec3& targetPos, float power,
                 const WeaponData* data, float headShotDamage, float headShotRate, int ownerID) {
    // A pooled projectile keeps nothing of its last flight.
    _isMine = false;
    // Finish grants the shorter shot delay once per flight and marks it here, so a reused
    // projectile has to start unmarked.
    _delayBonus = false;
    _finish = false;
    // Players already hurt in this flight. Entries left from an earlier one would make
    // DamagePlayer skip them.
    _damagedList.clear();
    _radius = data ? data->_radius : 0.0f;
    // Without a record there is nothing to fly. `_data` is cleared first, so Finish plays no
    // effect and only gives the projectile back.
    if (!data) {
        _data = nullptr;
        Finish(false);
        return;
    }
    _data = data;
    _team = parentTeam;
    _unitType = parentUnitType;
    _targetPos = targetPos;
    _power = power;
    _headShotDamage = headShotDamage;
    _headShotRate = headShotRate;
    _ownerID = ownerID;
    // The start is read from the transform, so the caller must place the projectile before
    // initialising it.
    _startPos = transform()->position();
    // A record whose model is the projectile itself ("Bullet") shows the
    // projectile's own body; others hide it under their model.
    const engine::Template* model = data->_bullet.get();
    // With no model at all this is false as well, and the projectile's own body stays visible.
    const bool ownModel = model && data->_bullet.path() != TEMPLATE;
    if (ownModel) _bullet = ResourceManager::Load(model, transform(), glm::vec3(0.0f));
    if (engine::Body* body = GetComponent<engine::Body>()) body->SetVisible(!ownModel);
    if (const engine::Template* trail = data->_trail.get())
        _trail = ResourceManager::Load(trail, transform(), glm::vec3(0.0f));
    // Runs after the new trail is attached, so that its renderers are cleared too; points kept
    // from an earlier flight would be joined to this start by a streak.
    for (engine::TrailRenderer* t : gameObject()->GetComponentsInChildren<engine::TrailRenderer>())
        t->Clear();
    if (data->_shotSound) SoundManager::PlayEffect(data->_shotSound, transform()->position());
    transform()->LookAt(_targetPos);
}

void Bullet::Initialize(UNIT_TYPE parentUnitType, TEAM parentTeam, const glm::vec3& targetPos,
                        float power, const WeaponData* data, float headShotDamage,
                        float headShotRate, int ownerID) {
    Arm(parentUnitType, parentTeam, targetPos, power, data, headShotDamage, headShotRate, ownerID);
}

// `_isMine` is set after Arm, which resets it to false; ReportsHere later passes it on as
// `controlledHere`.
void Bullet::Initialize(UNIT_TYPE parentUnitType, TEAM parentTeam, const glm::vec3& targetPos,
                        float power, const WeaponData* data, float headShotDamage,
                        float headShotRate, int ownerID, bool isMine) {
    Arm(parentUnitType, parentTeam, targetPos, power, data, headShotDamage, headShotRate, ownerID);
    _isMine = isMine;
}

// For shots with a blast radius of their own. It replaces the record's radius that Arm filled in,
// and is left alone if Arm found no record and has already finished.
void Bullet::Initialize(UNIT_TYPE parentUnitType, TEAM parentTeam, const glm::vec3& targetPos,
                        float power, const WeaponData* data, int ownerID, float radius) {
    Arm(parentUnitType, parentTeam, targetPos, power, data, 0.0f, 0.0f, ownerID);
    if (_data) _radius = radius;
}

// ---------------------------------------------------------------- flight

void Bullet::Update() {
    // A finished projectile may still be updated before it is armed again; without a record it
    // stays where it is.
    if (!_data) return;
    const glm::vec3 pos = transform()->position();
    ProjectileFlight::Step step =
        ProjectileFlight::Advance(pos, _targetPos, _startPos, static_cast<float>(_data->_speed),
                                  _data->_curve, engine::Time::deltaTime());
    // Kept for CreateDamageEffect, which needs to know whether the flight ended on its last step
    // or was cut short.
    _finish = step.finish;
    const float length = glm::length(step.move);
    // A step of no length has no direction; dividing by it would give NaN.
    const glm::vec3 dir = length > 0.0f ? step.move / length : glm::vec3(0.0f);
    if (IsExplosive(*_data))
        BoomBullet(dir, length, step.move, step.finish);
    else
        DefualtBullet(dir, length, step.move, step.finish);
}

// The projectile faces along its step. A zero step leaves the facing alone, as looking at its own
// position gives no direction.
void Bullet::MoveOn(const glm::vec3& move) {
    const glm::vec3 next = transform()->position() + move;
    transform()->SetPosition(next);
    if (glm::dot(move, move) > 0.0f) transform()->LookAt(next + move);
}

// Tests the whole step with one ray, so a step of 0.5 units cannot jump a wall 0.2 ahead. Scenery
// ends the flight at the hit point. A dead unit, or a character the shot may not hurt, does not
// count as struck and the flight goes on.
void Bullet::DefualtBullet(const glm::vec3& dir, float length, const glm::vec3& move, bool finish) {
    engine::RaycastHit hit;
    if (length > 0.0f && engine::Physics::Raycast(transform()->position(), dir, hit, length)) {
        Unit* unit = UnitOf(hit);
        if (!unit) {
            transform()->SetPosition(hit.point);
            Finish(false);
            return;
        }
        bool struck = false;
        if (unit->IsLive()) {
            const UNIT_TYPE kind = unit->GetUnitType();
            if (kind == UNIT_TYPE::USER || kind == UNIT_TYPE::AI) {
                auto* p = static_cast<Player*>(unit);
                // This client's own projectiles pass through its own character.
                const bool own =
                    _team == TEAM::PLAYER && p->GetTeam() == TEAM::PLAYER && kind != UNIT_TYPE::AI;
                if (!own) {
                    DamagePlayer(p, _power, false);
                    struck = true;
                }
            } else if (PlayManager::GetMode() == PLAY_MODE::TRAINING) {
                // The training path does not ask ReportsHere and credits the damage to id 0
                // instead of the owner.
                DamageTrainingZombie(unit, false);
                struck = true;
            } else if (auto* z = dynamic_cast<Zombie*>(unit)) {
                // A zombie's throw stops at a zombie but does not hurt it.
                if (_unitType != UNIT_TYPE::ZOMBIE) DamageZombie(z, false);
                struck = true;
            }
        }
        if (struck) {
            transform()->SetPosition(hit.point);
            // Read before Finish, which drops the record of a shot that does not pierce. A
            // piercing one keeps its record and flies on.
            const bool piercing = _data->_piercingTarget;
            Finish(true);
            if (!piercing || !_data) return;
        }
    }
    MoveOn(move);
    if (finish) Finish(false);
}

// Scenery, zombies and characters of another team set off the blast at the hit point. A character
// on TEAM::PLAYER does not: the projectile flies past it and blasts only on a later hit or at the
// end of its path.
void Bullet::BoomBullet(const glm::vec3& dir, float length, const glm::vec3& move, bool finish) {
    engine::RaycastHit hit;
    if (length > 0.0f && engine::Physics::Raycast(transform()->position(), dir, hit, length)) {
        engine::GameObject* o = hit.gameObject();
        Player* p = o ? o->GetComponentInParent<Player>() : nullptr;
        if (!p) {
            // A tamer's acid flies through the zombies it tamed.
            auto* z = o ? o->GetComponentInParent<Zombie>() : nullptr;
            // Team id 0 is ruled out first, so a zombie without a tamer still stops acid whose
            // owner id is 0.
            if (_data->_name == "Zombie_ACID" && z && z->GetTeamID() != 0 &&
                z->GetTeamID() == _ownerID) {
                MoveOn(move);
                return;
            }
            BoomDamage(hit.point);
            return;
        }
        if (p->GetTeam() != TEAM::PLAYER) {
            BoomDamage(hit.point);
            return;
        }
    }
    MoveOn(move);
    if (finish) BoomDamage(transform()->position());
}

// ---------------------------------------------------------------- blasts

float Bullet::GetBombRadius(bool bombByMe) const {
    if (!bombByMe || !_data) return _radius;
    if (_data->_detail == WEAPON_DETAIL::GRENADE || _data->_detail == WEAPON_DETAIL::RPG)
        return WeaponManager::GetValue(_data, WEAPON_VALUE::RANGE, true, true, true);
    return _data->_radius;
}

void Bullet::BoomDamage(const glm::vec3& pos) {
    // Kept for the bomb report, because the transform is moved here only after all units have been
    // handled.
    _blastPos = pos;
    Player* local = ObjectManager::GetPlayer();
    const bool bombByMe = local && local->GetID() == _ownerID;
    const float r = GetBombRadius(bombByMe);
    // An obstacle grenade hurts nobody at this point; it leaves an ObstacleBomb with the same
    // radius and owner.
    if (_data->_detail == WEAPON_DETAIL::GRENADE && _data->_type == WEAPON_TYPE::OBSTACLE) {
        ObstacleBomb::Create(_data, r, pos, _ownerID);
    } else {
        const bool zombiePlay = local && local->GetPlayType() == PLAY_TYPE::ZOMBIE;
        // Hits may destroy units; walk a copy.
        const std::vector<Unit*> units = ObjectManager::GetUnitList();
        for (Unit* unit : units) {
            if (!unit || !unit->IsLive()) continue;
            const glm::vec3 centre = unit->transform()->position() + glm::vec3(0, UNIT_CENTRE, 0);
            const glm::vec3 off = centre - pos;
            // Squared lengths spare a root. With a radius of 3, a centre 2 across and 2 up gives 8
            // against 9 and is reached; 2 on all three axes gives 12 and is not. A centre exactly
            // on the edge counts.
            if (glm::dot(off, off) > r * r) continue;
            if (!blast::InSight(pos, centre)) continue;
            const UNIT_TYPE kind = unit->GetUnitType();
            if (kind == UNIT_TYPE::USER || kind == UNIT_TYPE::AI) {
                auto* p = static_cast<Player*>(unit);
                // A copy for each unit, so the cut for the shooter's own blast does not carry over
                // to the next one.
                float power = _power;
                if (bombByMe && p == local) {
                    if (zombiePlay) continue;
                    // The ability is a percentage: at 30, a power of 100 reaches the shooter as
                    // 70.
                    power *= 1.0f - AbilityManager::GetValue(ABILITY::BOMB_MASTERY) / 100.0f;
                }
                DamagePlayer(p, power, true);
            } else if (auto* z = dynamic_cast<Zombie*>(unit)) {
                if (zombiePlay) continue;
                DamageZombie(z, true);
            }
        }
    }
    // The move comes first because Finish shows its effect at the transform's position, and Finish
    // comes last because it drops the record used above.
    transform()->SetPosition(pos);
    Finish(false);
}

// ---------------------------------------------------------------- reports

bool Bullet::ReportsHere() const {
    HitAuthority::Shot shot;
    shot.shooterType = _unitType;
    shot.firedHere = _team == TEAM::PLAYER;
    shot.controlledHere = _isMine;
    shot.isMasterClient = NetworkManager::IsMasterClient();
    return HitAuthority::ReportsHere(shot);
}

void Bullet::DamagePlayer(Player* p, float power, bool bomb) {
    if (!p || !_data || !ReportsHere()) return;
    if (!p->IsLive() || !p->gameObject()->activeInHierarchy()) return;
    // One flight hurts a player once at most, even if a piercing shot meets the same body again on
    // its next step.
    for (const auto& done : _damagedList)
        if (done.get() == p) return;
    Player* local = ObjectManager::GetPlayer();
    // Null when no player or bot has the owner's id. The team check is told so, and no head shot
    // is rolled.
    Player* shooter = ObjectManager::FindPlayerAndAI(_ownerID);
    HitAuthority::Teams teams;
    teams.teamMode = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
    teams.localTeam = local ? local->GetTeamNumber() : 0;
    teams.shooterKnown = shooter != nullptr;
    teams.shooterTeam = shooter ? shooter->GetTeamNumber() : 0;
    teams.victimTeam = p->GetTeamNumber();
    teams.victimIsMe = p->IsMe();
    teams.bomb = bomb;
    if (HitAuthority::SparedByTeam(teams)) return;
    // Noted only after every check has passed, so a player spared by the team rule is not marked
    // as hurt.
    _damagedList.emplace_back(p);
    // An invincible player shows the block effect and the hit is still sent, but a head shot does
    // not raise its power.
    const bool protectedNow = p->IsInvincibility();
    if (protectedNow) p->BlockEffect();
    bool hs = false;
    if (!bomb && shooter) {
        hs = shooter->GetHeadShot(0.0f);
        if (hs && !protectedNow) {
            // The head shot value is a factor: a power of 40 with 1.5 is sent as 60.
            power *= _headShotDamage;
            if (_ownerID > 0) p->CriticalEffect(_data->_type);
        }
    }
    if (!bomb) {
        NetworkManager::SendHit(p, power, hs, _ownerID, _data->_id);
    } else {
        const bool byMe = local && local->GetID() == _ownerID;
        NetworkManager::SendBombHit(p, power, GetBombRadius(byMe), _blastPos, _ownerID, _data->_id);
    }
}

void Bullet::DamageZombie(Zombie* z, bool bomb) {
    // Acid does no damage to zombies, whoever threw it.
    if (!z || !_data || _data->_name == "Zombie_ACID" || !z->IsLive()) return;
    if (!ReportsHere()) return;
    float power = _power;
    bool hs = false;
    Player* local = ObjectManager::GetPlayer();
    if (!bomb && ObjectManager::FindPlayer(_ownerID) && local) {
        // The ability is a percentage and GetHeadShot takes a fraction, so 15 is passed as 0.15.
        hs = local->GetHeadShot(AbilityManager::GetValue(ABILITY::VETERAN_HUNTER) / 100.0f);
        if (hs) {
            power *= _headShotDamage;
            if (_ownerID > 0) z->CriticalEffect(_data->_type);
        }
    }
    z->Damage(power, hs, _ownerID, _data->_id);
}

void Bullet::DamageTrainingZombie(Unit* z, bool) {
    if (!z || !_data || !z->IsLive()) return;
    float power = _power;
    Player* local = ObjectManager::GetPlayer();
    // Without a local player there is no head shot, and the plain power is dealt.
    const bool hs =
        local && local->GetHeadShot(AbilityManager::GetValue(ABILITY::VETERAN_HUNTER) / 100.0f);
    if (hs) {
        z->CriticalEffect(_data->_type);
        power *= _headShotDamage;
    }
    z->Damage(power, hs, 0, _data->_id);
}

// ---------------------------------------------------------------- the end

void Bullet::Finish(bool unit) {
    // Held in a local because `_data` is nulled below while the effect still needs the record.
    const WeaponData* data = _data;
    const bool piercing = data && data->_piercingTarget;
    if (!piercing || !unit) {
        if (engine::GameObject* model = _bullet.get()) {
            // Detached first, so the model goes back on its own and not as a child of the
            // projectile.
            model->transform()->SetParent(nullptr);
            ResourceManager::Release(model);
        }
        if (engine::GameObject* trail = _trail.get()) {
            // The trail outlives the projectile by TRAIL_LINGER: its particle systems stop
            // emitting and what is already in the air can fade.
            for (engine::ParticleSystem* ps :
                 trail->GetComponentsInChildren<engine::ParticleSystem>())
                ps->Stop();
            trail->transform()->SetParent(nullptr);
            ResourceManager::ReleaseAtTime(trail, TRAIL_LINGER);
        }
        _bullet.reset();
        _trail.reset();
        _data = nullptr;
        ResourceManager::Release(gameObject());
    }
    if (data) CreateDamageEffect(transform()->position(), unit, data);
    // Only shots fired on this client count, and only their first struck unit: a shot that passes
    // through three units halves the delay once.
    if (unit && _team == TEAM::PLAYER && piercing && !_delayBonus) {
        _delayBonus = true;
        if (Player* local = ObjectManager::GetPlayer()) local->HalveShotDelay();
    }
}

// A struck unit, or one of the four named weapons, shows the record's own effect. Any other shot
// cut short before its last step shows HIT_EFFECT, and one on its last step shows nothing. A
// record without an effect shows neither, though its sound still plays.
void Bullet::CreateDamageEffect(const glm::vec3& pos, bool unit, const WeaponData* data) const {
    if (data->_damageSound) SoundManager::PlayEffect(data->_damageSound, pos);
    const engine::Template* effect = data->_damageEffect.get();
    if (!effect) return;
    const std::string& n = data->_name;
    const char* path = nullptr;
    engine::GameObject* shown = nullptr;
    if (unit || n == "RPG" || n == "Grenade" || n == "ZombieThrow" || n == "Zombie_ACID")
        shown = ResourceManager::Load(effect, nullptr, pos);
    else if (!_finish)
        path = HIT_EFFECT;  // struck something before the target point
    if (path) shown = ResourceManager::Load(path, nullptr, pos);
    if (shown) ResourceManager::ReleaseAtTime(shown, EFFECT_LIFETIME);
}
