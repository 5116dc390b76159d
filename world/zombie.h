#pragma once
// A zombie of the match: a room object the master creates, so every client
// holds a copy of every zombie.
//
// One client drives it: the owner of its view, or the master while nobody
// present owns it. Every client looks for a target for an idle zombie, but
// only for its own player (the master also for the bots); the client whose
// player is found takes the zombie over, so a zombie is driven by the client
// of the player it chases. The driving client steers the navigation agent,
// decides when to attack and announces every change of state by remote
// call; it streams the position, the rotation and the tamer's id. Every
// other copy keeps its agent off and follows the stream.
//
// Hit points are not synchronised: each client lowers its own count for the
// hits it reports (its own player's, and on the master the bots'). A client
// whose count reaches 0 through such a hit claims the kill with the master,
// which announces the first claim to everyone, so every client credits the
// same killer.
//
// A zombie-form player tames a zombie: from then on it follows him, and its
// hits and kills count for him.

#include <optional>

#include <glm/vec3.hpp>

#include "combat/unit.h"
#include "match/network_stream.h"
#include "match/network_view.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/relay/value.h"
#include "world/zombie_attack.h"
#include "world/zombie_motion.h"
#include "world/zombie_search.h"

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine
struct ZombieData;

class Zombie : public Unit, public NetworkObserved, public NetworkOwnershipListener {
public:
    // Seconds the HP bar shows after a hit by the local player.
    static constexpr float HP_BAR_TIME = 10.0f;
    // Metres a zombie sees in.
    static constexpr float DETECT_RANGE = TargetSearch::DETECT_RANGE;
    // Squared metres within which a tamed zombie stays by its tamer (3 m).
    static constexpr float FOLLOW_RANGE = 9.0f;
    // Squared metres between two displacement checks that count as moving.
    static constexpr float DEFAULT_MOVE_DISTANCE = DisplacementCheck::DEFAULT_MOVE_DISTANCE;
    // Squared metres within which a hit alerts the other zombies (10 m).
    static constexpr float ALERT_RANGE = 100.0f;
    // The eating idle spreads every EAT_TIME seconds to zombies within 5 m.
    static constexpr float EAT_TIME = 2.0f;
    static constexpr float EAT_RANGE = 25.0f;
    static constexpr int EAT_IDLE = 5;
    // Speed in honey.
    static constexpr float HONEY_SPEED = 2.0f;
    // Seconds from death to removal.
    static constexpr float DEATH_TIME = 1.3f;
    // Bodies of the ordinary zombie: "Prefab/Zombie/zombie_00" to "_06".
    static constexpr int NORMAL_BODY_COUNT = 7;
    static constexpr float SPECIAL_SCALE = 1.5f;
    // Seconds before an unanswered kill claim may be made again (a claim
    // sent to a master that left is lost).
    static constexpr float CLAIM_RETRY = 1.0f;
    // A copy shows where the driving client had it one stream interval ago.
    static constexpr double STREAM_DELAY = 1.0 / 15.0;

    // The instantiation data of a zombie: [0] idle type 0..5, [1] the body
    // of an ordinary zombie (0..6, -1 for the others), [2] the record id of
    // a treasure zombie (0 for the others). The creator draws the body and
    // the record, so every client shows the same zombie.
    static relay::ValueArray MakeSpawnData(ZOMBIE_TYPE type, int idleType);

    // From the template.
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Collider> _capsule;
    int _zombieID = 1;  // the record this template stands for

    Zombie() { _type = UNIT_TYPE::ZOMBIE; }

    // ---- Unit ----
    void Initialize(UNIT_TYPE type) override;
    void InitBody() override;
    void SetStatus(UNIT_STATUS s) override;
    using Unit::Damage;
    void Damage(float d, bool critical, int viewID, int weaponID) override;

    // ---- targets ----
    // One target search (at most once a second); `ownerActive`: this client
    // owns the zombie.
    bool FindPlayer(bool ownerActive);
    // The squared sight; the local player's perfume counts unless `owner`.
    float GetDetectRange(bool owner) const;
    // Squared horizontal distance to the target; 0 without one.
    float GetPlayerDistance() const;
    void IdleEat();
    Unit* GetTargetPlayer() const { return _targetPlayer.get(); }
    int GetDamagePlayer() const { return _damagePlayer; }
    float GetAddDetect() const { return _addDetect; }
    int GetIdleType() const { return _randomData; }

    // ---- taming ----
    // The actor the zombie's attacks are credited to; 0 for a wild zombie.
    int GetTeamID() const { return _teamID; }
    void SetTeamID(int id) { _teamID = id; }
    // The tamer, on the tamer's client only.
    Unit* GetTeamZombie() const { return _zombieTeam.get(); }
    // Tames a live, untamed zombie for `u` on this client and announces it;
    // false when it cannot be tamed.
    bool SetTeamZombie(Unit* u);
    engine::Sequence CreateTamingEffect();

    // ---- remote calls, as their receivers run them ----
    void RpcZombieShot();
    void RpcShotSimple(const glm::vec3& target);

    const ZombieData* GetZombieData() const { return _zombieData; }
    bool IsControlledHere() const { return _controlledHere; }
    const AttackCycle& GetAttackCycle() const { return _attack; }

    // ---- NetworkObserved ----
    void OnStreamWrite(relay::ValueArray& out) override;
    void OnStreamRead(const relay::ValueArray& in, double sentAt) override;
    bool HasStreamChange() const override;
    // ---- NetworkOwnershipListener ----
    void OnOwnershipChanged(int32_t owner, int32_t previousOwner) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // The first frame's set-up and the work of every frame; the treasure
    // zombie has its own.
    virtual void FirstFrame();
    virtual void PerFrame();
    void RegisterReceivers(NetworkView& view) override;
    // Its death and state come from the master (which decides kill claims)
    // or from the client that drives it (a drowning); no one else.
    bool AcceptsStateCall(const RpcInfo& info) const override;
    // What entering a status does to the agent, the sight and the idle type.
    void ApplyStatus(UNIT_STATUS s);

    // Idle type, body and treasure record from the instantiation data.
    int SpawnIdleType() const;
    int SpawnBody() const;
    int SpawnRecordID() const;
    // The local actor number: the owner of the local player's view.
    static int LocalActor();
    // Hands the agent over when this client starts or stops driving.
    void UpdateControl();
    void FollowStream();
    // This client's count reached 0 through a hit it may announce.
    void AnnounceDeath(int viewID, int weaponID);
    // The master's answer to a kill claim.
    void OnKillClaim(int killer, int weaponID, const RpcInfo& info);
    void OnTamed(int tamer, const RpcInfo& info);
    void HideBody();
    // The controlling client removes the zombie over the network (once).
    void DestroyOverNetwork();

    const ZombieData* _zombieData = nullptr;
    engine::Ref<Unit> _targetPlayer;
    engine::Ref<Unit> _zombieTeam;
    engine::Ref<engine::GameObject> _mineEffect;
    float _addDetect = 0.0f;
    int _randomData = 0;
    int _damagePlayer = 0;
    float _teamZombiePoint = 0.0f;
    float _teamSpecialPoint = 0.0f;
    int _teamID = 0;
    float _currentIdleTime = 0.0f;
    AttackCycle _attack;
    DisplacementCheck _displacement;
    SearchCadence _search;

    bool _started = false;
    bool _controlledHere = false;
    bool _destroyRequested = false;
    std::optional<float> _claimedAt;  // when this client last claimed the kill
    StreamFollower _follower{STREAM_DELAY};
    glm::vec3 _lastStreamPos{0.0f};

private:
    void UpdateIdle();
    void UpdateMove();
    void UpdateAttack();
    void UpdateDeath();
    void CreditDeath();
    void ShowFindMarker();
    void MoveTo(const glm::vec3& destination);
};
