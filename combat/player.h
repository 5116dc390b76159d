#pragma once
// A human-shaped character of the match: the local player's own, the
// copies of the other players (each driven by its owner's client through
// remote calls and the state stream), the bots and the training player.
//
// A player is *mine* when its network view belongs to this client and in
// *zombie form* when `_isZombie` is set or its play type is ZOMBIE. `_team`
// is PLAYER only for the local player's own character.
//
// Copies never run the controller: the owner moves its character and
// streams the position and rotation at a fixed rate; the copy follows the
// stream and derives its status (and so its animation) from how it moved.
//
// State calls on a player (death, snapshot, visibility, revive, team,
// protection) are taken only from its owner's client, or for a bot from
// the master; a team number may also come from the master dealing teams.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/claim_bounds.h"
#include "combat/movement_rules.h"
#include "combat/player_stats.h"
#include "combat/unit.h"
#include "combat/weapon_slots.h"
#include "match/match_character.h"
#include "match/network_stream.h"
#include "match/weapon_inventory.h"
#include "platform/core/sequence.h"

namespace engine {
class Animator;
class AudioClip;
class CharacterController;
class LineRenderer;
}  // namespace engine
class LeaveZone;
class NicknameUI;
namespace relay {
struct Player;
}

class Player : public Unit, public NetworkObserved, public MatchCharacter {
public:
    static constexpr float MAX_BOOST_TIME = 100.0f;
    static constexpr const char* PAN_SOUND = "Sound/fryingpan";
    static constexpr const char* MY_FOOT_SOUND = "Sound/footstep";
    static constexpr const char* OTHER_FOOT_SOUND = "Sound/footstep2";
    static constexpr float FOOT_SOUND_DELAY = 0.362f;
    static constexpr float INVINCIBILITY_TIME = 10.0f;
    static constexpr int MAX_INVENTORY_COUNT = 5;
    static constexpr int MAX_HEAL_COUNT = 3;
    static constexpr int MAX_BANDAGE_COUNT = 10;
    static constexpr int MAX_DRINK_COUNT = 5;
    static constexpr float MAX_AMMO_RATE = 5.0f;
    static constexpr float CHICKEN_SPEEED = 4.0f;
    static constexpr int MAX_WEAPON_SLOT = 2;
    static constexpr float DEFAULT_SCOPE = 1.0f;
    // The weapon a spawn without a usable handgun starts with.
    static constexpr int DEFAULT_WEAPON_ID = 2101;
    // Protection a call may set, in seconds.
    static constexpr float MAX_INVINCIBILITY_TIME = 10.0f;
    // A copy shows where its owner was this long ago: one stream interval.
    static constexpr double STREAM_DELAY = 1.0 / 15.0;

    // From the template; each may be absent.
    engine::Ref<engine::LineRenderer> _pointer;  // the aim line, drawn for the local player
    engine::Ref<engine::CharacterController> _controller;
    engine::Ref<engine::GameObject> _bombArea;
    engine::Ref<engine::GameObject> _bombTarget;
    engine::Ref<engine::GameObject> _redArrow;
    engine::Ref<engine::GameObject> _blueArrow;

    bool _playZombie = false;  // the local player chose to go on as a zombie
    bool _isZombie = false;    // zombie form

    Player();

    // ---- who it is ----
    // The owner's relay player id (0 without a view); bots answer their id.
    int GetID() const override;
    TEAM GetTeam() const { return _team; }
    const std::string& GetNickName() const { return _nickname; }
    PLAY_TYPE GetPlayType() const { return _playType; }
    bool IsMine() const { return _team == TEAM::PLAYER; }
    // This client drives the character: its view is this client's (outside
    // a room: it is the local player's own).
    bool IsOwnedHere() const;
    bool IsMe() const { return _type == UNIT_TYPE::USER && _team == TEAM::PLAYER; }
    bool IsNew(const relay::Player& p) const;
    // Zombie skin, zombie form or zombie play type.
    bool IsZombie() const;
    // Zombie form: what decides body, stats and tuning values.
    bool IsZombieForm() const { return _isZombie || _playType == PLAY_TYPE::ZOMBIE; }
    bool IsLeave() const { return _isLeave; }
    bool IsEnd() const override { return _isEnd; }
    void SetEnd(bool end) { _isEnd = end; }

    // ---- the match rules' view (MatchCharacter) ----
    engine::GameObject* GetCharacterObject() const override { return gameObject(); }
    NetworkView* GetView() const override { return Unit::GetView(); }
    UNIT_TYPE GetUnitType() const override { return Unit::GetUnitType(); }
    std::string GetNickname() const override { return _nickname; }
    bool IsDestroy() const override { return Unit::IsDestroy(); }
    int GetTeamNumber() const override { return Unit::GetTeamNumber(); }
    UNIT_STATUS GetStatus() const override { return Unit::GetStatus(); }
    float GetCurrentHP() const override { return Unit::GetCurrentHP(); }
    void SetCurrentHP(float hp) override { Unit::SetCurrentHP(hp); }
    int GetKillPlayerCount() const override { return Unit::GetKillPlayerCount(); }
    int GetKillZombieCount() const override { return Unit::GetKillZombieCount(); }
    int GetKillSpecialCount() const override { return Unit::GetKillSpecialCount(); }
    int GetCarryCount() const override { return Unit::GetCarryCount(); }
    void AddKillPlayerCount(int count) override { Unit::AddKillPlayerCount(count); }
    void AddKillZombieCount(int count) override { Unit::AddKillZombieCount(count); }
    void AddKillSpecialCount(int count) override { Unit::AddKillSpecialCount(count); }
    void AddCarryCount(int count) override { Unit::AddCarryCount(count); }
    void InitShadow(int teamNumber) override { Unit::InitShadow(teamNumber); }

    // ---- protection ----
    bool IsInvincibility() const { return _invincibilityTime > 0.0f; }
    // False while more than 5 s of protection remain.
    bool IsContol() const;
    float GetInvincibilityTime() const { return _invincibilityTime; }
    void SetInvincibilityTime() { SetInvincibilityTime(INVINCIBILITY_TIME); }
    void SetInvincibilityTime(float time) { _invincibilityTime = time; }

    // ---- stats ----
    const PlayerStats& Stats() const { return _stats; }
    virtual float GetAbilityValue(ABILITY type) const;
    virtual void LoadSkin();
    virtual void ResetPlayerStats();
    float GetWeaponPower(const WeaponData* w) const { return _stats.GetWeaponPower(w); }
    float GetWeaponDistance(const WeaponData* w) const;
    float GetWeaponTime(const WeaponData* w) const { return _stats.GetWeaponTime(w); }
    float GetHelmet() const { return _stats._helmet; }
    float GetArmor() const { return _stats._armor; }
    float GetSpeedStat() const { return _stats._speed; }
    float GetBombDistance() const { return _bombDistance; }
    // The loaded skin, or the skin record with id 1.
    const SkinData* GetSkin() const;
    int GetBonusGoldDropRate() const { return _stats._bonusGoldDropRate; }

    // ---- life ----
    void Initialize(UNIT_TYPE type) override;
    void SetStatus(UNIT_STATUS s) override;
    void SetTeamNumber(int teamNumber) override;
    void SetTeam(TEAM team);
    void SetWeaponID(int weaponID);
    void InitNicknameUI();
    void InitNicknameUI(int teamNumber, int myTeamNumber) override;
    // The body's colour says who the character is to this client: the own
    // player, a team-mate in the two-team mode, else an enemy. Called when
    // the body, the side or a team changes.
    void ShowBodyKind();
    void SetArrow(bool enable, const glm::vec3& dist);
    // Boards the ship: from now on only the leave timer runs.
    void CharaceterLeave(LeaveZone* leaveZone);
    int GetCurrentPoint() const override;
    void HealHP(float hp) override;

    // ---- movement ----
    // One frame of stick input in the character's own frame and a turn in degrees.
    void ControlMove(const glm::vec3& m, float r);
    float GetSpeed() const;
    bool IsBoostMove() const;
    void SetShot(bool shot) { _isShot = shot; }
    // Standing in honey (slowed).
    bool InHoney() const { return _honey; }
    bool GetShot() const { return _isShot; }
    float GetLastMoveSpeed() const { return _lastMoveSpeed; }
    // Where the aim line ends: the muzzle height, the weapon's reach ahead.
    glm::vec3 GetShotingPosition() const;
    float GetBoostTime() const { return _boostTime; }
    void SetBoostTime(float t) { _boostTime = t; }
    // Places the character (a spawn point); not counted as a walk.
    void Warp(const glm::vec3& position, const glm::quat& rotation);
    // Shows or hides the grenade aiming area and its marker.
    void SetBombArea(bool on);
    // Unless already dead, tells every client of its death.
    void Die(int viewID, int weaponID);

    // ---- weapon slots ----
    void SetWeapon(int slot, const WeaponData* data, int ammo);
    void SetWeapon(int slot, const WeaponData* data);
    void RemoveWeapon(int slot) override;
    // Null beyond the slots or for a slot never written.
    const WeaponInventory* GetWeapon(int slot) const;
    const WeaponInventory* GetMountedWeapon() const { return _slots.GetMounted(); }
    const WeaponInventory* GetMainWeapon() const override { return GetWeapon(MAIN_WEAPON_SLOT); }
    const WeaponData* GetMainWeaponData() const;
    bool CheckEmptyMainWeaponSlot() const { return !GetMainWeaponData(); }
    int GetMountWeaponSlot() const override { return _slots.Mounted(); }
    int GetMountWeaponAni() const;
    engine::GameObject* GetWeaponModel() const { return _weapon.get(); }
    void MountWeapon(int slot) override;
    void MountWeapon(const WeaponData* weapon);
    // Mirror of the owner's mount on another client.
    void MountWeaponID(int id);
    void PickupWeapon(const WeaponData* weapon, int ammo) override;
    virtual void EquipSkinWeapon();

    // ---- inventory ----
    int GetInventory(INVENTORY inven) const;
    void AddInventory(INVENTORY inven, int count);
    const std::map<INVENTORY, int>* GetAllInventory() const override { return &_inventories; }
    void SetInventory(const std::map<INVENTORY, int>& inventories);
    void ReleaseInventory() override { _inventories.clear(); }
    // Uses one held item: a heal pack heals, a drink boosts, a bandage
    // starts its slow heal. False when none is held.
    bool UseInventory(INVENTORY inven);
    // HP a heal of that kind would restore now, kept under the limits.
    float GetHpRecovery(INVENTORY t, float hpRecoveryRate, float limitHpRecoveryRate) const;
    // The share of the maximum HP reached with the pending bandage heal
    // plus `addHpRecovery`: at most 1; 0 with nothing pending or no maximum.
    float GetHpRecoveryRate(float addHpRecovery) const;
    float GetBoostTimeRate() const { return _boostTime / MAX_BOOST_TIME; }

    // ---- chicken ----
    bool HaveChicken() const { return _chicken.get() != nullptr; }
    void ReleaseChicken();
    void DropChecken();

    // ---- death ----
    void DropZombieFood();
    void DestroyAllMine(int viewID);
    bool OnWater() const;

    // ---- remote calls, as their receivers run them ----
    void RpcRevive(bool zombie);
    void RpcTeamNumber(int teamNumber);
    void RpcCreateShip(int point);
    void RpcEmoticon(int emoticonId, const RpcInfo& info);

    // ---- shooting ----
    // Plays one shot of the weapon in hand (on every client, the shooter's too).
    void RpcShot(const glm::vec3& pos, const glm::vec3& forward, float angle, int ownerID);
    // The cooldown one shot of the weapon in hand starts; 0 without one.
    float GetShotDelay() const;
    // The slot in hand's cooldown left; 0 for a slot never written.
    float GetCurrentShotDelay() const;
    // A fresh aim deviation in degrees, wider the faster the last move.
    float GetShotAngle() const;
    // A head-shot roll with `value` added to the rate.
    bool GetHeadShot(float value) const;
    bool UnlimitedAmmo() const;
    // Spends one round of the weapon in hand and starts its cooldown.
    void Shot();
    // A piercing shot that struck: half the cooldown left.
    void HalveShotDelay();

    // ---- taking hits ----
    // A hit on the local human player, on its own client only, reduced by its
    // own equipment, skin and abilities; nothing while protected (the block
    // shows); the hit that takes the last HP sends the death.
    void Damage(float d, float range, glm::vec3 pos, int ownerID, int weaponID) override;
    void Damage(float d, bool critical, int ownerID, int weaponID) override;
    // The feedback of a blocked hit.
    void BlockEffect();
    void CriticalEffect(WEAPON_TYPE type) override;
    bool GetPan(float value) const;

    // ---- throws and mines ----
    bool GetBombReady() const;
    // Moves the marker to a point, pulled back to the throw distance.
    void SetBombAreaPosition(const glm::vec3& position);
    glm::vec3 GetBombAreaPosition() const;
    void RpcGrenade(const glm::vec3& pos, int viewID, int weaponID, float radius);
    // On the master: lays a mine where this copy stands, as strong and wide
    // as the record and this player's stats make it.
    void RpcMine(const glm::vec3& position, float power, float radius);
    void SetZombieBoost(float speed, float time);
    void CreateZombieBoostEffect(float time);
    void TamingEffect(float r);

    // ---- chicken ----
    // Takes the chicken unless another carrier keeps it; whether it is held.
    bool MountChicken();
    // The tie-break: another carrier with a lower view id keeps the chicken;
    // carriers with a higher one let go of it.
    bool OtherChicken();
    void RpcDropChicken(float x, float z);
    void RpcChickenScore(int id, const RpcInfo& info);
    // On the master: the weapon the sender put down, if it is one the
    // sender holds, with at most five magazines, near where it stands.
    void RpcDropWeapon(int id, int ammo, const glm::vec3& pos, const RpcInfo& info);

    // NetworkObserved: the owner streams where it is; copies follow.
    void OnStreamWrite(relay::ValueArray& out) override;
    void OnStreamRead(const relay::ValueArray& in, double sentAt) override;
    bool HasStreamChange() const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A death's emote over this player has been counted.
    bool _emojiCounted = false;

protected:
    void InitBody() override;
    void ReleaseStats();
    void ResetAbilities();
    void ResetWeaponUpgrades();
    void ResetSkin();
    void LoadEtc();
    void SetDefaultWeapon();
    void UpdateInvincibility();
    void UpdateFootSound();
    bool AcceptsStateCall(const RpcInfo& info) const override;
    // Ends a running bandage heal and a drink boost.
    void ReleaseHpRecovery() { _hpRecoveryTime = _hpRecovery = 0.0f; }
    void ReleaseBoostRecovery() { _boostRecoveryTime = _boostTime = 0.0f; }
    void RegisterReceivers(NetworkView& view) override;
    // The spawn's handgun: a handgun-class record named by the spawn data,
    // else the default pistol.
    int SpawnWeaponID() const;
    // Kill credit shared by players and bots: the killer's team takes this
    // death's team points, and the client whose player made the kill counts
    // it (notices, recovery, weapon kills, achievements).
    void AddTeamPointsToKiller() const;
    void CountKillByThisClient(Player* local);

    PlayerStats _stats;
    TEAM _team = TEAM::ENEMY;
    PLAY_TYPE _playType = PLAY_TYPE::HUMAN;
    std::string _nickname;
    const SkinData* _skin = nullptr;
    float _bombDistance = 0.0f;
    int _weaponID = 0;
    bool _revive = false;
    bool _started = false;  // the first frame has run
    float _invincibilityTime = 0.0f;
    float _teamPlayerPoint = 0.0f;

    // Weapon slots and the model in hand.
    WeaponSlots _slots;
    int _lastSentWeaponID = 0;  // the last mount this owner told the others of
    engine::Ref<engine::GameObject> _weapon;
    engine::Ref<engine::Animator> _minigunAni;
    float _minigunTimer = 0.0f;
    float _minigunTime = 0.0f;
    engine::SequenceHandle _weaponReloadSFX;

    std::map<INVENTORY, int> _inventories;

    // Timers and pools.
    float _boostRecoveryTime = 0.0f;
    float _boostTime = 0.0f;
    float _hpRecoveryTime = 0.0f;
    float _hpRecovery = 0.0f;
    float _zombieBoostTime = 0.0f;
    float _zombieBoostSpeed = 0.0f;
    float _zombieCurrentRecoveryTime = 0.0f;
    float _footSoundTime = 0.0f;
    float _currentShotSlow = 0.0f;
    float _lastMoveSpeed = 0.0f;
    float _leaveTimer = 0.0f;

    // Things it shows.
    engine::Ref<engine::GameObject> _invincibilityEffect;
    engine::Ref<engine::GameObject> _crown;
    engine::Ref<engine::GameObject> _chicken;
    engine::Ref<engine::Transform> _panAttachPoint;
    engine::Ref<engine::GameObject> _backPan;
    engine::Ref<engine::GameObject> _emoticonUI;
    engine::Ref<NicknameUI> _nicknameUI;
    bool _nicknameLookedUp = false;

    // What a copy follows of its owner's stream.
    StreamFollower _follower{STREAM_DELAY};

private:
    // The shot pipeline.
    struct Volley {
        glm::vec3 pos{0.0f};
        glm::vec3 forward{0.0f};  // height dropped
        float angle = 0.0f;
        int ownerID = 0;
        int pellets = 1;
        glm::vec3 origin{0.0f};
        float power = 0.0f;
        float headshotRate = 0.0f;
    };
    // This client plays the shooter for real: spends, empties, sweeps.
    bool OwnsShots() const;
    void Fire(const WeaponData& w, const Volley& v, const std::vector<float>& angles);
    void ShowShot(const WeaponData& w);
    // The main weapon ran dry on the owner: slot 1 empties, slot 0 in hand.
    bool EmptyMainCheck();
    void ShotTail(const WeaponData& w);
    engine::Sequence MultiShot(Volley v);
    void StartReloadSound(const WeaponData& w, float cooldown);
    engine::Sequence ReloadSound(const engine::AudioClip* clip, float delayTime);
    void MeleeSweep(const WeaponData& w);
    void MeleeHit(const std::vector<Unit*>& hits, const WeaponData& w, float power);
    engine::Sequence ThrowGrenade(const WeaponData* weaponData, glm::vec3 pos, int viewID,
                                  float radius);
    // A damage call comes from the attacker's reporter and within what the
    // weapon can deal (with `range`: a blast).
    bool AcceptsHit(const RpcInfo& info, const char* call, int ownerID, int weaponID, float power,
                    bool headShot, const float* range);
    // This is the local human's own character, in the match, on its client.
    bool TakesHitsHere() const;
    // Tells the master to put the main weapon (or `weapon`) on the ground.
    void DropMainWeapon();
    void AnnounceDrop(const WeaponData* weapon, int ammo);
    void RegisterCombatReceivers(NetworkView& view);

    ClaimLog _claimLog;

    void FirstFrame();
    void PerFrame();
    void UpdateLive();
    void UpdateTimers();
    void UpdateDeath();
    void CreditDeath();
    void UpdateCrown();
    void UpdateMinigun();
    void FollowStream();
    void ShowBackPan();
    Equipment HeldEquipment() const;
    void ApplyStatsToUnit();
    void InitBombDistance();
    SpeedState SpeedInputs() const;
    float MinigunFactor() const;
    // Whether a model of the weapon can be put in hand now.
    bool CanShowWeapon(const WeaponData* weapon) const;

    bool _isLeave = false;
    bool _isEnd = false;
    glm::vec3 _lastStreamPos{0.0f};
    glm::quat _lastStreamRot{1.0f, 0.0f, 0.0f, 0.0f};
};
