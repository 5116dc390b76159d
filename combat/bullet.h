#pragma once
// One projectile in flight: a bullet or pellet of a shot, a rocket, a
// thrown grenade or bomb, or a zombie's throw.
//
// Every client flies its own copy of every projectile and each copy sees
// what it hits; only one reports it (HitAuthority): the shooter's client
// for a player's projectile, the master for a bot's, the client that
// controls the zombie for a zombie's throw. A reported hit on a player or
// bot goes to the client that owns the victim; zombies and practice
// targets are damaged where the hit is reported. Explosives damage every
// unit within their radius that they can see, or lay a honey or fire area.
//
// Projectiles come from the pool "Prefab/Bullet" and go back to it in
// Finish; each Initialize starts from a clean state.

#include <vector>

#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace engine {
struct RaycastHit;
}
class Player;
class Unit;
class Zombie;
struct WeaponData;

class Bullet : public engine::Behaviour {
public:
    static constexpr const char* TEMPLATE = "Prefab/Bullet";
    static constexpr const char* HIT_EFFECT = "Prefab/Effect/FX_Hit";
    // Height of a unit's centre above its feet, for blasts.
    static constexpr float UNIT_CENTRE = 0.75f;
    // A line-of-sight ray starts this far back from the blast.
    static constexpr float TRAIL_LINGER = 3.0f;
    static constexpr float EFFECT_LIFETIME = 1.0f;

    // A shot's projectile (Algorithms of the shot patterns).
    void Initialize(UNIT_TYPE parentUnitType, TEAM parentTeam, const glm::vec3& targetPos,
                    float power, const WeaponData* data, float headShotDamage, float headShotRate,
                    int ownerID);
    // A zombie's throw: `isMine` says this client controls the zombie, and so
    // is the one that reports what it hits.
    void Initialize(UNIT_TYPE parentUnitType, TEAM parentTeam, const glm::vec3& targetPos,
                    float power, const WeaponData* data, float headShotDamage, float headShotRate,
                    int ownerID, bool isMine);
    // A thrown weapon with the blast radius its thrower worked out.
    void Initialize(UNIT_TYPE parentUnitType, TEAM parentTeam, const glm::vec3& targetPos,
                    float power, const WeaponData* data, int ownerID, float radius);

    // The blast radius: this client's own RANGE value for its own grenades
    // and rockets, the record's for its other explosives, else the radius
    // the projectile carries.
    float GetBombRadius(bool bombByMe) const;

    const WeaponData* GetData() const { return _data; }
    float GetPower() const { return _power; }
    float GetRadius() const { return _radius; }
    int GetOwnerID() const { return _ownerID; }
    bool IsFlying() const { return _data != nullptr; }

    void Update() override;

private:
    void DefualtBullet(const glm::vec3& dir, float length, const glm::vec3& move, bool finish);
    void BoomBullet(const glm::vec3& dir, float length, const glm::vec3& move, bool finish);
    void BoomDamage(const glm::vec3& pos);
    void DamagePlayer(Player* p, float power, bool bomb);
    void DamageZombie(Zombie* z, bool bomb);
    void DamageTrainingZombie(Unit* z, bool bomb);
    // This client reports for this projectile's shooter.
    bool ReportsHere() const;
    void Finish(bool unit);
    // The record's hit sound and effect where the projectile ends or strikes.
    void CreateDamageEffect(const glm::vec3& pos, bool unit, const WeaponData* data) const;
    void MoveOn(const glm::vec3& move);
    void Arm(UNIT_TYPE parentUnitType, TEAM parentTeam, const glm::vec3& targetPos, float power,
             const WeaponData* data, float headShotDamage, float headShotRate, int ownerID);

    glm::vec3 _targetPos{0.0f};
    const WeaponData* _data = nullptr;
    float _power = 0.0f;
    TEAM _team = TEAM::ENEMY;
    UNIT_TYPE _unitType = UNIT_TYPE::USER;
    engine::Ref<engine::GameObject> _bullet;
    engine::Ref<engine::GameObject> _trail;
    glm::vec3 _startPos{0.0f};
    // The units this projectile has hit: a piercing one reports each once.
    std::vector<engine::Ref<Unit>> _damagedList;
    int _ownerID = 0;
    float _headShotDamage = 0.0f;
    float _headShotRate = 0.0f;
    bool _finish = false;
    bool _isMine = false;
    float _radius = 0.0f;
    bool _delayBonus = false;
    glm::vec3 _blastPos{0.0f};  // where the last blast went off, told to its victims
};
