// Zombie: set-up, who drives it, the state stream, the status and the work
// of the idle and chasing states.

#include "world/zombie.h"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "combat/character_animation.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/etc_data.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/data/records/zombie_data.h"
#include "foundation/resources/resource_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/spawn_data.h"
#include "match/team_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "profile/ability_manager.h"
#include "world/ai_player.h"

namespace {

// The skin bots wear when they play as zombies.
constexpr int kZombieSkin = 12;
// Has to equal the name registered in RegisterWorldTemplates.
constexpr const char* kFindMarker = "UI/ZombieFind";
constexpr float kFindMarkerTime = 1.0f;
// For a body of scale 1; ShowFindMarker multiplies it by the body's scale.
constexpr float kFindMarkerHeight = 1.8f;

// Distances stay squared to spare the root, so they compare with squared limits: FOLLOW_RANGE 9
// means 3 m.
float Squared(const glm::vec3& d) {
    return glm::dot(d, d);
}

glm::vec3 PositionOf(const engine::Behaviour* b) {
    return b->transform()->position();
}

// A missing record counts as 0 points rather than as an error.
float EtcValue1(const char* name) {
    const EtcData* e = DataManager::GetEtcData(name);
    return e ? e->_val1 : 0.0f;
}

bool Active(const engine::Behaviour* b) {
    return b->gameObject()->activeInHierarchy();
}

// Gathers what TargetSearch::Choose needs to know, so the choice itself works on plain values. A
// bot counts as active whatever its game object says, and as a zombie by its skin; a player is
// asked directly.
ChaseCandidate CandidateOf(const Player& p, const glm::vec3& from, bool bot) {
    ChaseCandidate c;
    c.squaredDistance = Squared(PositionOf(&p) - from);
    c.alive = p.IsLive();
    c.controllable = p.IsContol();
    c.active = bot || Active(&p);
    const SkinData* skin = p.GetSkin();
    c.countsAsZombie = bot ? (skin && skin->_id == kZombieSkin) : p.IsZombie();
    c.id = p.GetID();
    return c;
}

}  // namespace

// ---------------------------------------------------------------- spawn data

relay::ValueArray Zombie::MakeSpawnData(ZOMBIE_TYPE type, int idleType) {
    // -1 and 0 stand for "no body" and "no record"; a special zombie keeps both, as its template
    // already fixes its record.
    int body = -1;
    int record = 0;
    if (type == ZOMBIE_TYPE::NORMAL) {
        // The upper bound is exclusive: with a count of 7 this draws 0 to 6.
        body = engine::Random::Range(0, NORMAL_BODY_COUNT);
    } else if (type != ZOMBIE_TYPE::SPECIAL) {
        const ZombieData* z = DataManager::GetRandomZombieData(ZOMBIE_TYPE::TREASURE);
        record = z ? z->_id : 0;
    }
    // The order idle type, body, record is what SpawnIdleType, SpawnBody and SpawnRecordID read
    // back as indices 0, 1 and 2.
    return SpawnData::Zombie(idleType, body, record);
}

namespace {

// Gives the fallback when there is no view, the array is too short or the entry is not an integer,
// so a zombie made without instantiation data still starts.
int DataInt(const NetworkView* view, size_t index, int fallback) {
    if (!view) return fallback;
    const relay::ValueArray& data = view->GetInstantiationData();
    if (index >= data.size() || !data[index].IsInt()) return fallback;
    return data[index].AsInt();
}

}  // namespace

int Zombie::SpawnIdleType() const {
    return DataInt(GetView(), 0, 0);
}

int Zombie::SpawnBody() const {
    // The fallback -1 is outside the valid bodies and makes FirstFrame draw one itself.
    return DataInt(GetView(), 1, -1);
}

int Zombie::SpawnRecordID() const {
    return DataInt(GetView(), 2, 0);
}

int Zombie::LocalActor() {
    NetworkView* view = NetworkManager::GetMaster();
    return view ? view->GetOwnerID() : 0;
}

// ---------------------------------------------------------------- life

void Zombie::Awake() {
    Unit::Awake();
    if (NetworkView* view = GetView()) view->SetObserved(this);
    if (engine::NavMeshAgent* agent = _agent.get()) agent->SetEnabled(false);
}

void Zombie::OnDestroy() {
    // Leaves the taming list first, so the list does not keep a pointer to a destroyed zombie.
    ObjectManager::RemoveTamingZombie(this);
    Unit::OnDestroy();
}

void Zombie::Start() {
    // OnOwnershipChanged does nothing before this is set; the UpdateControl at the end of Start
    // catches up with a change that came earlier.
    _started = true;
    // Seeds both positions with the spawn point; otherwise the first displacement check would
    // compare with a place the zombie never stood at.
    _lastPos = transform()->position();
    _lastStreamPos = _lastPos;
    FirstFrame();
    UpdateControl();
}

void Zombie::FirstFrame() {
    _zombieData = DataManager::GetZombieData(_zombieID);
    _addDetect = 0.0f;
    // A zombie without a record takes the ordinary branch and still gets a body.
    if (_zombieData && _zombieData->_type != ZOMBIE_TYPE::NORMAL) {
        ResetBody("Prefab/Zombie/" + _zombieData->_name);
        if (engine::GameObject* body = _body.get())
            body->transform()->SetLocalScale(glm::vec3(SPECIAL_SCALE));
        _teamSpecialPoint = EtcValue1("team_special_kill_point");
    } else {
        int body = SpawnBody();
        if (body < 0 || body >= NORMAL_BODY_COUNT)
            body = engine::Random::Range(0, NORMAL_BODY_COUNT);
        ResetBody(fmt::format("Prefab/Zombie/zombie_0{}", body));
        _teamZombiePoint = EtcValue1("team_zombie_kill_point");
    }
    // Comes after the record lookup, because Initialize takes hit points, power and speed from it,
    // and before the idle set-up, which reads the idle type it stores.
    Initialize(UNIT_TYPE::ZOMBIE);
    // A zombie starts idle; the idle set-up runs even though the status is
    // not new.
    SetStatus(UNIT_STATUS::IDLE);
    ApplyStatus(UNIT_STATUS::IDLE);
    _weaponData = _zombieData ? _zombieData->_weapon : nullptr;
    // Without a weapon the attack cycle gets a time of 0.
    _attack.Reset(_weaponData ? _weaponData->_time : 0.0f);
}

void Zombie::Initialize(UNIT_TYPE) {
    _randomData = SpawnIdleType();
    Unit::Initialize(UNIT_TYPE::ZOMBIE);
    // Without a record the values of Unit::Initialize stand.
    if (!_zombieData) return;
    _maxHP = _zombieData->_hp;
    _power = _zombieData->_power;
    if (engine::NavMeshAgent* agent = _agent.get()) agent->SetSpeed(_zombieData->_speed);
    _currentHP = _maxHP;
}

void Zombie::InitBody() {
    engine::GameObject* body = _body.get();
    // Without a body, or a hand in it, the shot point stays as it was.
    if (!body) return;
    if (engine::Transform* hand = body->transform()->FindDeep("R_hand_container"))
        _shotPoint = hand->gameObject();
}

void Zombie::SetStatus(UNIT_STATUS s) {
    // What a status brings is done when it changes: an idle zombie keeps the
    // wider sight a nearby hit gave it.
    if (!IsLive() || s == _status) return;
    Unit::SetStatus(s);
    ApplyStatus(s);
}

void Zombie::ApplyStatus(UNIT_STATUS s) {
    engine::NavMeshAgent* agent = _agent.get();
    switch (s) {
        case UNIT_STATUS::IDLE:
            if (agent) agent->SetEnabled(false);
            _addDetect = 0.0f;
            if (CharacterAnimation* ani = GetAnimation()) {
                // Written back, not only passed on: a spawn value of 0 becomes 1, and UpdateIdle
                // later compares the clamped value with EAT_IDLE, the highest type.
                _randomData = std::clamp(_randomData, 1, EAT_IDLE);
                ani->SetIdleType(_randomData);
            }
            break;
        case UNIT_STATUS::MOVE:
            // Only the driving client walks it; a copy follows the stream.
            if (agent && _controlledHere) agent->SetEnabled(true);
            break;
        // Attacking and dying both stop the walk; MoveTo turns the agent on again when a chase
        // resumes.
        case UNIT_STATUS::SHOT:
        case UNIT_STATUS::DIE:
            if (agent) agent->SetEnabled(false);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- who drives it

void Zombie::UpdateControl() {
    // Runs each frame and acts only when the answer changes, so calling it again is harmless.
    NetworkView* view = GetView();
    const bool here = view && view->IsMine();
    if (here == _controlledHere) return;
    _controlledHere = here;
    engine::NavMeshAgent* agent = _agent.get();
    if (here) {
        // Taking over: walk on from where the stream left it.
        _follower.Clear();
        // ApplyStatus left the agent off while this was a moving copy, so it has to be turned on
        // here.
        if (agent && _status == UNIT_STATUS::MOVE && IsLive()) agent->SetEnabled(true);
    } else if (agent) {
        // The path is dropped while the agent is still on, so that an old route is not resumed at
        // the next takeover.
        if (agent->enabled()) agent->ResetPath();
        agent->SetEnabled(false);
    }
}

void Zombie::OnOwnershipChanged(int32_t, int32_t) {
    if (_started) UpdateControl();
}

void Zombie::OnStreamWrite(relay::ValueArray& out) {
    // Remembered for HasStreamChange. The three values written here must keep the order and types
    // OnStreamRead checks.
    _lastStreamPos = transform()->position();
    out.emplace_back(_lastStreamPos);
    out.emplace_back(transform()->rotation());
    out.emplace_back(int32_t{_teamID});
}

void Zombie::OnStreamRead(const relay::ValueArray& in, double sentAt) {
    // A short or wrongly typed state is dropped whole, before it changes anything.
    if (in.size() < 3 || !in[0].IsVector3() || !in[1].IsQuaternion() || !in[2].IsInt()) return;
    const glm::vec3 position = in[0].AsVector3();
    // A NaN or infinite coordinate would reach the transform and spoil each distance computed from
    // it.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return;
    // The pose is only stored here; FollowStream samples it later by local time, which is why both
    // clocks are passed.
    _follower.Push(sentAt, engine::Time::timeAsDouble(),
                   StreamPose{position, in[1].AsQuaternion()});
    // The tamer's client knows its own taming; a state sent before the
    // driving client heard of it would undo the credit.
    if (!_zombieTeam) _teamID = in[2].AsInt();
}

// Outside MOVE the comparison is exact: the smallest shift since the last written state counts as
// a change.
bool Zombie::HasStreamChange() const {
    if (_status == UNIT_STATUS::MOVE) return false;
    return transform()->position() != _lastStreamPos;
}

void Zombie::FollowStream() {
    // With no pose to show, the copy stays where it is.
    if (std::optional<StreamPose> pose = _follower.Sample(engine::Time::timeAsDouble()))
        transform()->SetPositionAndRotation(pose->position, pose->rotation);
}

// ---------------------------------------------------------------- every frame

void Zombie::Update() {
    // Asked each frame besides the ownership callback, because an unowned zombie is driven by the
    // master and so can change hands without a new owner.
    UpdateControl();
    NetworkView* view = GetView();
    // The streamed pose is applied before PerFrame, so the displacement check there sees this
    // frame's position.
    if (!_controlledHere && view && view->IsBound()) FollowStream();
    PerFrame();
}

void Zombie::PerFrame() {
    if (TeamManager::IsEnd()) {
        if (engine::NavMeshAgent* agent = _agent.get()) agent->SetEnabled(false);
        SetStatus(UNIT_STATUS::IDLE);
        return;
    }
    const float dt = engine::Time::deltaTime();
    const glm::vec3 pos = transform()->position();
    // Turns measured movement into a status, on copies as well. It comes before the switch, so a
    // new status is worked on in the same frame.
    if (std::optional<UNIT_STATUS> s = _displacement.Step(dt, IsLive(), _status, _lastPos, pos))
        SetStatus(*s);
    // Idle and death are worked on by each client, moving and attacking only by the one that
    // drives.
    switch (_status) {
        case UNIT_STATUS::IDLE:
            UpdateIdle();
            break;
        case UNIT_STATUS::MOVE:
            if (_controlledHere) UpdateMove();
            break;
        case UNIT_STATUS::SHOT:
            if (_controlledHere) UpdateAttack();
            break;
        case UNIT_STATUS::DIE:
            UpdateDeath();
            break;
        default:
            break;
    }
}

void Zombie::UpdateIdle() {
    NetworkView* view = GetView();
    const int owner = view ? view->GetOwnerID() : 0;
    // Narrower than _controlledHere: the master drives an unowned zombie without owning it, and
    // then searches as a non-owner.
    const bool mine = view && owner == LocalActor();
    if (FindPlayer(mine)) {
        // FindPlayer returns true only after setting the target, so it needs no null check here.
        Unit* target = _targetPlayer.get();
        NetworkView* targetView = target->GetView();
        if (view && targetView && owner != targetView->GetOwnerID()) {
            // A bot has no client of its own to take the zombie over, so the master asks for it;
            // for a player, his own client asks.
            const bool bot = target->GetUnitType() == UNIT_TYPE::AI;
            if ((NetworkManager::IsMasterClient() && bot) || targetView->IsMine())
                view->RequestOwnership();
            ShowFindMarker();
        }
        // If ownership has not arrived yet, the agent stays off; UpdateControl turns it on once
        // this client drives.
        SetStatus(UNIT_STATUS::MOVE);
    } else if (Unit* tamer = _zombieTeam.get()) {
        // The tamer is known only on his own client, so that client alone claims the zombie here.
        // At 2 m (4 squared) it stays put; at 4 m (16) it sets off.
        NetworkView* tamerView = tamer->GetView();
        if (view && tamerView && owner != tamerView->GetOwnerID()) view->RequestOwnership();
        if (Squared(PositionOf(tamer) - transform()->position()) > FOLLOW_RANGE)
            SetStatus(UNIT_STATUS::MOVE);
    }
    if (_randomData == EAT_IDLE) IdleEat();
}

// A special body of scale 1.5 puts the marker at 1.8 * 1.5 = 2.7; with no body loaded the scale
// counts as 1.
void Zombie::ShowFindMarker() {
    float scale = 1.0f;
    if (engine::GameObject* body = _body.get()) scale = body->transform()->localScale().y;
    engine::GameObject* marker = ResourceManager::Load(
        kFindMarker, transform(), glm::vec3(0.0f, kFindMarkerHeight * scale, 0.0f));
    if (marker) ResourceManager::ReleaseAtTime(marker, kFindMarkerTime);
}

void Zombie::MoveTo(const glm::vec3& destination) {
    engine::NavMeshAgent* agent = _agent.get();
    if (!agent) return;
    // Covers a chase that begins with the agent off, for example after an attack; a destination
    // needs a running agent.
    if (!agent->enabled()) agent->SetEnabled(true);
    agent->SetDestination(destination);
}

void Zombie::UpdateMove() {
    engine::NavMeshAgent* agent = _agent.get();
    // Set each frame, so the record's speed returns as soon as the honey ends.
    if (agent && _zombieData) agent->SetSpeed(_honey ? HONEY_SPEED : _zombieData->_speed);
    NetworkView* view = GetView();
    const bool mine = view && view->GetOwnerID() == LocalActor();
    const bool found = FindPlayer(mine);
    Unit* target = _targetPlayer.get();
    // FindPlayer also answers false between two searches, with the old target kept, so the target
    // alone is enough to go on. A search that was due and found nobody has cleared it.
    if (found || target) {
        const float reach = _weaponData ? _weaponData->_distance : 0.0f;
        if (AttackCycle::InReach(GetPlayerDistance(), reach)) {
            // Announced by remote call instead of being set here, so the attack reaches the copies
            // as well.
            if (view) view->RPC(rpc::RpcZombieShot, relay::RpcTarget::All());
        } else {
            // Aimed anew each frame, as the target keeps moving.
            MoveTo(PositionOf(target));
        }
        return;
    }
    Unit* tamer = _zombieTeam.get();
    if (tamer && Squared(PositionOf(tamer) - transform()->position()) > FOLLOW_RANGE) {
        MoveTo(PositionOf(tamer));
        return;
    }
    // No target, and no tamer further than 3 m away: nothing is left to walk to.
    if (view) view->RPC(rpc::RpcIdle, relay::RpcTarget::All());
}

void Zombie::IdleEat() {
    _currentIdleTime += engine::Time::deltaTime();
    if (_currentIdleTime < EAT_TIME) return;
    _currentIdleTime = 0.0f;
    const glm::vec3 pos = transform()->position();
    // The list may include this zombie, which merely gets the value it already has. One 4 m away
    // (16 < 25) takes up eating and then spreads it too; one at exactly 5 m does not.
    for (Zombie* z : ObjectManager::GetZombieList()) {
        if (!z || !z->_zombieData || z->_zombieData->_type == ZOMBIE_TYPE::TREASURE) continue;
        if (Squared(PositionOf(z) - pos) < EAT_RANGE) z->_randomData = EAT_IDLE;
    }
}

// ---------------------------------------------------------------- targets

float Zombie::GetDetectRange(bool owner) const {
    const float perfume = owner ? 0.0f : AbilityManager::GetValue(ABILITY::ZOMBIE_PERFUME);
    return TargetSearch::DetectRange(_addDetect, perfume);
}

float Zombie::GetPlayerDistance() const {
    Unit* target = _targetPlayer.get();
    // 0 could be taken for a target within reach, so callers check for a target first.
    if (!target) return 0.0f;
    glm::vec3 d = PositionOf(target) - transform()->position();
    // Height does not count: a target 3 m away and 2 m higher gives 9, not 13.
    d.y = 0.0f;
    return Squared(d);
}

bool Zombie::FindPlayer(bool ownerActive) {
    // Returns before the target is touched, so a chase keeps its target until the next search.
    if (!_search.Due(engine::Time::deltaTime())) return false;
    _targetPlayer = nullptr;
    const glm::vec3 at = transform()->position();
    // Each candidate and its unit are pushed together, so an index into one list fits the other;
    // skipping only one of them would select the wrong unit.
    std::vector<ChaseCandidate> humans, bots;
    std::vector<Unit*> humanUnits, botUnits;
    if (ownerActive) {
        for (Player* p : ObjectManager::GetPlayerList()) {
            if (!p || !Active(p)) continue;
            humans.push_back(CandidateOf(*p, at, false));
            humanUnits.push_back(p);
        }
    } else {
        // Another client owns it, or nobody does: this client looks for its
        // own player only.
        Player* local = ObjectManager::GetPlayer();
        if (!local) return false;
        humans.push_back(CandidateOf(*local, at, false));
        humanUnits.push_back(local);
    }
    const bool master = NetworkManager::IsMasterClient();
    // A master that does not own the zombie still considers the bots, since no other client acts
    // for them.
    if (ownerActive || master) {
        for (AIPlayer* ai : ObjectManager::GetAIList()) {
            if (!ai) continue;
            bots.push_back(CandidateOf(*ai, at, true));
            botUnits.push_back(ai);
        }
    }
    const float perfume = AbilityManager::GetValue(ABILITY::ZOMBIE_PERFUME);
    const TargetSearch::Pick pick =
        TargetSearch::Choose(ownerActive, master, _addDetect, perfume, _damagePlayer, humans, bots);
    if (!pick.found()) {
        // With nobody found, the zombie forgets who hit it and loses the wider sight of that hit.
        _damagePlayer = 0;
        _addDetect = 0.0f;
        return false;
    }
    // The index counts within one list only, so the kind has to pick the list first.
    _targetPlayer = pick.kind == TargetSearch::Pick::Kind::HUMAN ? humanUnits[pick.index]
                                                                 : botUnits[pick.index];
    return true;
}
