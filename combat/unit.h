#pragma once
// The base of every fighting character: hit points, power, status, team
// number, who killed it and with what, and the match counters its points
// come from. It plays its hit and death sounds, shows its team-coloured
// ground shadow, drowns on contact with water and receives the unit-level
// calls of the match protocol through its network view.
//
// A unit registers with the match registry when it wakes and leaves it when
// it is destroyed, so a registry entry never outlives its object.
//
// Players, bots and zombies derive from it; the virtual members are the
// points where they differ.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
}  // namespace engine
class CharacterAnimation;
class HPBarUI;
class NetworkView;
struct ItemData;
struct RpcInfo;
struct SkinData;
struct WeaponData;

class Unit : public engine::Behaviour {
public:
    static constexpr float DEFAULT_MAX_HP = 10.0f;
    static constexpr float DEFAULT_POWER = 4.0f;
    static constexpr float DEFAULT_SPEED = 7.0f;

    // From the template.
    engine::Ref<engine::GameObject> _body;             // the body model, a child (ResetBody)
    engine::Ref<engine::GameObject> _shotPoint;        // where bullets start
    engine::Ref<engine::GameObject> _shotEffectPoint;  // parent of the muzzle flash
    engine::Ref<engine::GameObject> _throwPoint;       // where grenades leave the hand
    engine::Ref<engine::GameObject> _shadow;           // neutral ground shadow
    engine::Ref<engine::GameObject> _redShadow;        // optional
    engine::Ref<engine::GameObject> _blueShadow;       // optional
    UNIT_TYPE _type = UNIT_TYPE::ZOMBIE;

    // Sounds (the template's; player skins bring their own hit clips).
    std::vector<const engine::AudioClip*> _hitClips;
    std::vector<const engine::AudioClip*> _dieClips;

    // ---- queries ----
    int GetTeamNumber() const { return _teamNumber; }
    UNIT_TYPE GetUnitType() const { return _type; }
    NetworkView* GetView() const;
    bool IsDestroy() const { return _destroy; }
    virtual bool IsLive() const { return _status != UNIT_STATUS::DIE; }
    UNIT_STATUS GetStatus() const { return _status; }
    float GetCurrentHP() const { return _currentHP; }
    float GetMaxHP() const { return _maxHP; }
    // Current over maximum; 0 when the maximum is not above 0.
    float GetHPRate() const;
    // Power cut toward zero.
    int GetPower() const { return static_cast<int>(_power); }
    int GetKillerID() const { return _killerID; }
    int GetCurrentKillerID() const { return _currentKillerID; }
    const WeaponData* GetKillerWeapon() const { return _killerWeapon; }
    // The last killer is the unit's own owner.
    bool IsSuicide() const;
    bool IsDrown() const { return _isDrown; }
    int GetKillPlayerCount() const { return _killPlayer; }
    int GetKillZombieCount() const { return _killZombie; }
    int GetKillSpecialCount() const { return _killSpecial; }
    int GetCarryCount() const { return _chickenCount; }
    int GetZombieTamingCount() const { return _zombieTamingCount; }
    bool IsInitialized() const { return _isInitialized; }
    float GetDieTimer() const { return _dieTimer; }
    CharacterAnimation* GetAnimation() const;
    // The shot point's world position; the unit's position raised 0.75 without one.
    glm::vec3 GetShotPointPosition() const;
    // The kill points of this match (the base rule: kills and chickens).
    virtual int GetCurrentPoint() const;

    // ---- operations ----
    virtual void SetTeamNumber(int teamNumber);
    virtual void Initialize(UNIT_TYPE type);
    // Releases the body, loads the one at `path` as a child and binds it.
    void ResetBody(const std::string& path);
    virtual void InitBody();
    // Team 1 blue, 2 red, anything else neutral; only the neutral one
    // without both team shadows.
    void InitShadow(int teamNumber);
    void SetCurrentHP(float hp);
    virtual void HealHP(float hp);
    void ResetKillerID() { _killerID = 0; }
    // The skin of the player, else the bot, whose id is the last killer's.
    const SkinData* GetKillerSkin() const;
    // The current weapon record; without one "Default_Pistol", then kept.
    const WeaponData* GetWeaponData();
    void SetHoney(bool honey) { _honey = honey; }
    void EventHit() {}
    void PlayHitSound();
    void PlayDieSound();
    virtual void CriticalEffect(WEAPON_TYPE type);
    // Blast damage: the hit form with critical false (players use the range).
    virtual void Damage(float d, float range, glm::vec3 pos, int ownerID, int weaponID);
    // Hit damage: HP falls by the damage, never rises (ignored in the
    // two-team mode while the local player has no team).
    virtual void Damage(float d, bool critical, int ownerID, int weaponID);
    // Nothing for a dead unit or the current status; DIE is final here.
    virtual void SetStatus(UNIT_STATUS s);

    void AddKillPlayerCount(int count);
    void AddKillZombieCount(int count);
    void AddKillSpecialCount(int count);
    void AddCarryCount(int count);
    void AddZombieTamingCount(int count) { _zombieTamingCount += count; }

    // ---- remote calls, as their receivers run them ----
    void RpcDie(int viewID, int weaponID);
    void RpcInit(int killP, int killZ, int killS, int carryC, int weaponId, int status, int team,
                 bool active);
    void RpcActive(bool active);

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void InitDropList();
    void ResetCount();
    // Whether a call that sets this unit's state (death, snapshot,
    // visibility) comes from who may send it. Units accept any; players
    // only their owner's, bots only the master's.
    virtual bool AcceptsStateCall(const RpcInfo& info) const;
    // Adds the unit's receivers to its view (at wake).
    virtual void RegisterReceivers(NetworkView& view);

    engine::Ref<CharacterAnimation> _ani;
    engine::Ref<NetworkView> _view;
    engine::Ref<HPBarUI> _hpBarUI;
    engine::Ref<engine::AudioSource> _audio;
    float _power = 0.0f;
    float _currentHP = 0.0f;
    float _maxHP = 0.0f;
    UNIT_STATUS _status = UNIT_STATUS::IDLE;
    const WeaponData* _weaponData = nullptr;
    bool _isMove = false;
    bool _isShot = false;
    bool _isDie = false;
    bool _isDrop = false;
    bool _isDrown = false;
    std::vector<const ItemData*> _itemDrop;
    float _dieTimer = 0.0f;
    int _currentKillerID = 0;
    int _killerID = 0;
    const WeaponData* _killerWeapon = nullptr;
    int _killPlayer = 0;
    int _killZombie = 0;
    int _killSpecial = 0;
    int _chickenCount = 0;
    int _lastSendPoint = 0;
    int _zombieTamingCount = 0;
    int _id = 0;
    int _teamNumber = 0;
    bool _isInitialized = false;
    bool _honey = false;
    glm::vec3 _lastPos{0.0f};

private:
    void ResetPoint();
    void PlayAudio(const engine::AudioClip* clip);

    bool _destroy = false;
};
