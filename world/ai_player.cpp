// AIPlayer: the bot's spawn, the player operations it does its own way, its
// movement and shooting, and its per-frame work. Its death is in
// ai_player_death.cpp.

#include "world/ai_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/character_animation.h"
#include "combat/match_reports.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/ability_data.h"
#include "foundation/data/records/bot_data.h"
#include "foundation/data/records/inventory_data.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/resources/resource_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "match/team_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layers.h"
#include "world/behavior_tree_ai.h"
#include "world/bot_combat_rules.h"
#include "world/bot_death_rules.h"

namespace {

// The skin a two-team substitute wears when the player it stands in for
// left no record behind.
constexpr int kFreshSubstituteSkin = 1;
// Squared distance below which a bot counts as standing still.
constexpr float kMoveThreshold2 = 0.0001f;

// Does nothing when the reference yields no object, so callers need not check whether an arrow or
// shadow was ever assigned.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

// Calls the setter only on a real change, so repeated status changes don't enable the controller
// again.
void SetControllerEnabled(const engine::Ref<engine::CharacterController>& c, bool on) {
    if (engine::CharacterController* controller = c.get())
        if (controller->enabled() != on) controller->SetEnabled(on);
}

}  // namespace

AIPlayer::AIPlayer() {
    _type = UNIT_TYPE::AI;
    _layerMask = (1 << engine::LayerMask::kDefault) | (1 << engine::LayerMask::kGround);
}

// Only a bot with a negative id loads _data; a substitute for a player has none and takes the
// default level.
int AIPlayer::GetAILevel() const {
    return _data ? _data->_lv : BotCombatRules::DEFAULT_LEVEL;
}

// Depends on the current status as well as the type: an assassin stops counting as one as soon as
// it moves, attacks or dies.
bool AIPlayer::IsAssassin() const {
    return _aiType == AI_TYPE::ASSASSIN && _status == UNIT_STATUS::IDLE;
}

int AIPlayer::GetItemCount(ITEMBOX_TYPE type) const {
    auto it = _items.find(type);
    return it == _items.end() ? 0 : it->second;
}

// Decides who may change the bot's state: Damage, recovery and agent steering run only where this
// is true, while every other client follows the stream.
bool AIPlayer::IsDrivenHere() const {
    NetworkView* view = GetView();
    // Outside a room nobody else could drive it.
    return !view || !view->IsBound() || view->IsMine();
}

// ---------------------------------------------------------------- spawn

void AIPlayer::Awake() {
    Player::Awake();
}

// A failed Spawn leaves _init false, which makes Update return at once, so the bot stays inert.
// _started is set either way.
void AIPlayer::Start() {
    _init = Spawn();
    _started = true;
}

// Reads the instantiation data by position: 0 is the server time of the spawn, 1 the id, 2 the bot
// record number for a negative id or the nickname for a positive one, 3 a zombie kill count and 4
// the team. The first three must be present, the other two are optional. It returns false on an id
// of 0, a wrong type in slot 1 or 2, or an unknown bot record or skin.
bool AIPlayer::Spawn() {
    NetworkView* view = GetView();
    if (!view) return false;
    const relay::ValueArray& data = view->GetInstantiationData();
    if (data.size() < 3 || !data[1].IsInt() || data[1].AsInt() == 0) return false;
    _id = data[1].AsInt();
    if (_id < 0) {
        if (!data[2].IsInt()) return false;
        _data = DataManager::GetBotData(data[2].AsInt());
        if (!_data) return false;
        _nickname = _data->_name;
        _aiType = _data->_type;
    } else {
        if (!data[2].IsString()) return false;
        _nickname = data[2].AsString();
        _aiType = AI_TYPE::TEAM_PLAYER;
    }
    // A team number that is already set wins over the one in the data.
    if (_teamNumber == 0 && data.size() >= 5 && data[4].IsInt()) SetTeamNumber(data[4].AsInt());

    const bool teamMode = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
    // A substitute goes on with the record of the player it stands in for;
    // without one it starts fresh. The record stays where it is: the player's
    // own return reads it on every client.
    bool resumed = false;
    // Looks up positive ids only; the saved record of a bot with a negative id is handled after
    // Initialize, further down.
    if (const TeamData* record = _id > 0 ? TeamManager::HasPlayerData(_id) : nullptr) {
        _roomData = *record;
        AddKillPlayerCount(_roomData._player_kill);
        AddKillZombieCount(_roomData._zombie_kill);
        AddKillSpecialCount(_roomData._special_kill);
        AddCarryCount(_roomData._carry_Chicken);
        resumed = true;
        MatchReports::ResetRankUI();
        if (teamMode) MatchReports::TeamPlayersChanged();
    }
    // Has to come before _speed is copied from _defaultSpeed below, and ResetSpeed starts from the
    // same default later.
    if (_aiType == AI_TYPE::RUNAWAY) _defaultSpeed = RUNAWAY_MOVE_SPEED;
    _dieTime = teamMode ? REVIVE_DIE_TIME : DEFAULT_DIE_TIME;
    if (PlayManager::GetMode() == PLAY_MODE::AI)
        _nickname = "AI_" + std::to_string(engine::Random::Range(0, 100000));

    if (_id < 0)
        _skinID = _data->_skinID;
    else
        _skinID = resumed ? _roomData._skinId : kFreshSubstituteSkin;
    if (!DataManager::GetSkinData(_skinID)) return false;
    // Only a stoker that plays holds the flag: an inert one would keep the
    // master from making another.
    if (_aiType == AI_TYPE::STOKER) {
        ObjectManager::SetStoker(true);
        _stokerMarked = true;
    }
    _score = 0;
    // An unknown weapon id is replaced by the bot's HG weapon; if that is missing too, the id
    // stays as it was.
    if (!DataManager::GetWeaponData(_weaponID))
        if (const WeaponData* hg = TypeToWeaponData(WEAPON_DETAIL::HG)) _weaponID = hg->_id;
    // A negative _aim in the bot's record means "use the default". _data can be read here because
    // a negative id without a record has already returned.
    _aim = _id < 0 && _data->_aim >= 0.0f ? _data->_aim : DEFAULT_AIM;
    _speed = _defaultSpeed;
    if (const EtcData* e = DataManager::GetEtcData("team_player_kill_point"))
        _teamPlayerPoint = e->_val1;
    Show(_redArrow, false);
    Show(_blueArrow, false);

    Initialize(UNIT_TYPE::AI);

    // Protection is worked out from the time passed since the spawn, not from when this client
    // built the object. The two cases below may set it back to zero, so they must come after this.
    if (data[0].IsDouble())
        SetInvincibilityTime(
            BotDeathRules::SpawnProtection(NetworkManager::ServerSecondsSince(data[0].AsDouble())));
    if (!_isInitialized && data.size() >= 4 && data[3].IsInt() && data[3].AsInt() >= 1) {
        AddKillZombieCount(data[3].AsInt());
        MatchReports::ResetRankUI();
        SetInvincibilityTime(0.0f);
    }
    if (teamMode) SetInvincibilityTime(0.0f);
    _emoji = false;

    if (resumed) {
        // The kill and carry counts are added in this branch because the earlier block skipped
        // negative ids. A resumed substitute already has them and would count them twice.
        ResumeRecord(_roomData, false);
    } else if (const TeamData* saved = _id < 0 ? TeamManager::HasPlayerData(_id) : nullptr) {
        // A bot saved before this client's rejoin.
        _roomData = *saved;
        AddKillPlayerCount(_roomData._player_kill);
        AddKillZombieCount(_roomData._zombie_kill);
        AddKillSpecialCount(_roomData._special_kill);
        AddCarryCount(_roomData._carry_Chicken);
        ResumeRecord(_roomData, true);
    }
    InitNicknameUI();
    MatchReports::ResetRankUI();
    MatchReports::TeamScoreChanged();
    return true;
}

// The weapon comes back with the round count of its weapon record, whatever was left in the
// magazine when the record was saved.
void AIPlayer::ResumeRecord(const TeamData& record, bool sendTeam) {
    if (record._mainWeapon && record._mainWeapon->_data)
        PickupWeapon(record._mainWeapon->_data, record._mainWeapon->_data->_bulletNum);
    // Every client resumes the record; the team goes out once.
    NetworkView* view = GetView();
    if (sendTeam && view && view->IsBound() && NetworkManager::IsMasterClient())
        view->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(), int32_t{record._teamNumber});
}

// ---------------------------------------------------------------- player operations

float AIPlayer::GetAbilityValue(ABILITY type) const {
    // Without a bot record, a level for this ability or the ability's data the value is 0, so a
    // substitute gets no ability bonus here.
    if (!_data) return 0.0f;
    const int32_t* level = _data->_abilites.Find(type);
    const AbilityData* record = DataManager::GetHumanAbilityData(type);
    if (!level || !record) return 0.0f;
    return record->GetValue(*level);
}

void AIPlayer::LoadSkin() {
    _skin = DataManager::GetSkinData(_skinID);
    _hitClips.clear();
    ResetSkin();
    if (_weaponData) _power = _weaponData->_power;
    ResetPlayerStats();
    if (BehaviorTreeAI* bt = _bt.get()) bt->Initialize(this);
}

void AIPlayer::ResetPlayerStats() {
    Player::ResetPlayerStats();
    ResetSpeed();
}

// Starts again from _defaultSpeed on each call, so bonuses never pile up. The halving for the
// chicken comes after the shoes: a default of 4 with 2 shoes worth 0.5 each gives 5, and 2.5 while
// carrying.
void AIPlayer::ResetSpeed() {
    _speed = _defaultSpeed;
    if (const InventoryData* shoes = DataManager::GetInventoryData(INVENTORY::SHOES))
        _speed += static_cast<float>(GetInventory(INVENTORY::SHOES)) * shoes->_value;
    if (HaveChicken()) _speed *= 0.5f;
    if (engine::NavMeshAgent* agent = _agent.get()) agent->SetSpeed(_speed);
}

void AIPlayer::Damage(float d, bool critical, int ownerID, int weaponID) {
    // A NaN would pass through std::max below and make the test for remaining HP false, so the bot
    // could die from a meaningless hit.
    if (!IsDrivenHere() || !std::isfinite(d)) return;
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && !TeamManager::IsStart()) return;
    if (IsInvincibility()) return;
    // Once dead, further hits would send the death again and name a new killer.
    if (!IsLive() || _currentHP <= 0.0f) return;
    // The factor multiplies the damage: 40 at a factor of 0.5 takes 20 HP. A negative product is
    // cut to 0, so a hit can't heal.
    const float factor = critical ? GetHelmet() : GetArmor();
    SetCurrentHP(_currentHP - std::max(factor * d, 0.0f));
    if (_aiType != AI_TYPE::RUNAWAY) _isBattle = true;
    if (_currentHP > 0.0f) return;
    NetworkView* view = GetView();
    // When the call goes out it reaches this client as well, hence the return. RpcDie is run
    // directly only outside a room or when sending fails; doing both would handle the death twice.
    if (view && view->IsBound() &&
        view->RPC(rpc::RpcDie, relay::RpcTarget::All(), int32_t{ownerID}, int32_t{weaponID}))
        return;
    RpcDie(ownerID, weaponID);
}

void AIPlayer::SetStatus(UNIT_STATUS s) {
    // Repeating a status does nothing, so its animation isn't started again. A dead bot refuses
    // every change, so DIE must be set while IsLive() still holds.
    if (s == _status || !IsLive()) return;
    _status = s;
    const int kind = _weaponData ? _weaponData->_ani : 0;
    CharacterAnimation* ani = GetAnimation();
    switch (s) {
        case UNIT_STATUS::IDLE:
            SetControllerEnabled(_controller, true);
            if (ani) ani->SetAnimation(s, kind, 1.0f);
            _isMove = false;
            break;
        case UNIT_STATUS::MOVE:
            if (ani) ani->SetAnimation(s, kind, 1.0f);
            SetControllerEnabled(_controller, true);
            _isMove = true;
            break;
        case UNIT_STATUS::DIE: {
            StopAllSequences();
            Show(_shadow, false);
            AgentStop();
            SetControllerEnabled(_controller, false);
            if (ani) ani->SetAnimation(s, kind, 1.0f);
            Player* local = ObjectManager::GetPlayer();
            // If this bot was the local player's killer, that link is dropped now that the bot is
            // dead.
            if (local && local != this && local->GetKillerID() == _id) local->ResetKillerID();
            break;
        }
        default:
            if (ani) ani->SetAnimation(s, kind, 1.0f);
            break;
    }
}

// ---------------------------------------------------------------- movement

void AIPlayer::AgentMove(const glm::vec3& point) {
    engine::NavMeshAgent* agent = _agent.get();
    if (!agent) return;
    // Switching the agent off loses its path. Without forgetting the old target, a move to the
    // same point would return early below and the bot would stand still.
    if (!agent->enabled()) {
        agent->SetEnabled(true);
        _hasAgentTarget = false;
    }
    // Set before the early return, so honey or a new speed takes effect even while the target
    // stays the same.
    agent->SetSpeed(_honey ? HONEY_SPEED : _speed);
    if (_hasAgentTarget && _agentTarget == point) return;
    // The target is remembered only if the agent accepts it; a refused point is tried again on the
    // next call.
    if (agent->SetDestination(point)) {
        _agentTarget = point;
        _hasAgentTarget = true;
    }
}

void AIPlayer::AgentStop() {
    if (engine::NavMeshAgent* agent = _agent.get()) agent->SetEnabled(false);
    _hasAgentTarget = false;
}

// Returns 0 without an agent, which a caller can't tell from having arrived.
float AIPlayer::RemainDistance() const {
    engine::NavMeshAgent* agent = _agent.get();
    return agent ? agent->remainingDistance() : 0.0f;
}

void AIPlayer::Warp() {
    RegenPoint* point = ObjectManager::RandomTeamRegenPoint(_teamNumber);
    if (!point) return;
    const float x = engine::Random::Range(-3.0f, 3.0f);
    const float z = engine::Random::Range(-3.0f, 3.0f);
    const glm::vec3 at = point->transform()->position() + glm::vec3(x, 0.0f, z);
    // The agent must be moved along with the transform or it would pull the bot back. Clearing the
    // target makes the next AgentMove ask for a new path from here.
    if (engine::NavMeshAgent* agent = _agent.get(); agent && agent->isActiveAndEnabled()) {
        agent->Warp(at);
        _hasAgentTarget = false;
    }
    Player::Warp(at, transform()->rotation());
}

// ---------------------------------------------------------------- weapons

const WeaponData* AIPlayer::TypeToWeaponData(WEAPON_DETAIL weapon) const {
    // The bot's own weapon table comes first; if it has no entry, or names an unknown weapon, the
    // base weapon of that type is used.
    if (_data) {
        if (const std::string* name = _data->_weapons.Find(weapon))
            if (const WeaponData* w = DataManager::GetWeaponData(*name)) return w;
    }
    return DataManager::GetBaseWeaponData(weapon);
}

void AIPlayer::Shot() {
    const WeaponData* weapon = _weaponData;
    if (!weapon) return;
    _isBattle = true;
    // With these two weapon types the bot stands still to fire; with the others it may shoot on
    // the move.
    if (weapon->_detail == WEAPON_DETAIL::SR || weapon->_detail == WEAPON_DETAIL::RPG) AgentStop();
    NetworkManager::SendShot(GetView(), _id, transform()->position(), transform()->forward(),
                             GetShotAngle());
}

void AIPlayer::RpcAIMountWeapon(int weaponID, int rounds) {
    const WeaponData* weapon = DataManager::GetWeaponData(weaponID);
    if (!weapon) return;
    // The slot is filled before it is mounted, and a negative round count becomes 0.
    SetWeapon(MAIN_WEAPON_SLOT, weapon, std::max(rounds, 0));
    MountWeapon(MAIN_WEAPON_SLOT);
}

bool AIPlayer::AcceptsStateCall(const RpcInfo& info) const {
    return info.FromMaster();
}

void AIPlayer::RegisterReceivers(NetworkView& view) {
    Player::RegisterReceivers(view);
    // The handler holds a Ref instead of a bare this, so a call that arrives after the bot is
    // destroyed finds null and is dropped.
    engine::Ref<AIPlayer> self(this);
    view.RegisterRpc<int32_t, int32_t>(rpc::RpcAIMountWeapon,
                                       [self](int32_t weapon, int32_t rounds, const RpcInfo& info) {
                                           AIPlayer* bot = self.get();
                                           if (bot && bot->AcceptsStateCall(info))
                                               bot->RpcAIMountWeapon(weapon, rounds);
                                       });
}

// ---------------------------------------------------------------- per frame

void AIPlayer::Update() {
    if (!_init) return;
    NetworkView* view = GetView();
    // Comes before UpdateLive, which tells walking from standing by the change in position, so a
    // copy's animation follows the streamed pose of this frame.
    if (view && view->IsBound() && !view->IsMine()) FollowStream();
    const bool drivenHere = IsDrivenHere();
    engine::NavMeshAgent* agent = _agent.get();
    // After the match ends the bot only stands idle: death, protection, cooldowns and recovery no
    // longer advance.
    if (TeamManager::IsEnd()) {
        AgentStop();
        SetStatus(UNIT_STATUS::IDLE);
        return;
    }
    // A copy follows the master's stream; its agent must not pull against it.
    if (!drivenHere && agent && agent->isActiveAndEnabled()) AgentStop();
    // Walking, the bot faces where it goes; fighting, it faces its target
    // (the combat leaf turns it) while it dodges about.
    if (drivenHere && agent) agent->SetUpdateRotation(!_isBattle);
    if (IsLive()) UpdateLive();
    if (_status == UNIT_STATUS::DIE) UpdateDeath();
    UpdateProtection();
    if (!IsLive()) return;
    const float dt = engine::Time::deltaTime();
    _slots.Cooldown(dt);
    if (drivenHere) UpdateRecovery();
    UpdateFootSound();
}

void AIPlayer::FollowStream() {
    // Without a sample the transform keeps its last pose.
    if (std::optional<StreamPose> pose = _follower.Sample(engine::Time::timeAsDouble()))
        transform()->SetPositionAndRotation(pose->position, pose->rotation);
}

void AIPlayer::UpdateLive() {
    const glm::vec3 position = transform()->position();
    const glm::vec3 moved = position - _lastPos;
    // The threshold is 1 cm per frame, whatever the frame time. A step of 0.02 m gives 0.0004 and
    // counts as MOVE; 0.005 m gives 0.000025 and counts as IDLE.
    const UNIT_STATUS s =
        glm::dot(moved, moved) > kMoveThreshold2 ? UNIT_STATUS::MOVE : UNIT_STATUS::IDLE;
    CharacterAnimation* ani = GetAnimation();
    // Sent every frame, unlike SetStatus below, which acts only when the status changes.
    if (ani && ani->GetAnimator() && _weaponData && _weaponData->_ani != 0)
        ani->SetAnimation(s, _weaponData->_ani, 1.0f);
    SetStatus(s);
    _lastPos = position;
    UpdateMinigun();
}

void AIPlayer::UpdateMinigun() {
    engine::Animator* ani = _minigunAni.get();
    if (!ani) return;
    const float dt = engine::Time::deltaTime();
    // The barrel counts as firing until 0.15 s after _minigunTime, then runs down. The speed
    // changes by 2 per second between 0 and 2, so a full run-up or run-down takes one second; at 0
    // "Shoot" is cleared and later frames return early.
    if (engine::Time::realtimeSinceStartup() - _minigunTime > 0.15f) {
        if (!ani->GetBool("Shoot")) return;
        _minigunTimer = std::max(0.0f, _minigunTimer - 2.0f * dt);
        ani->SetSpeed(_minigunTimer);
        if (_minigunTimer <= 0.0f) ani->SetBool("Shoot", false);
    } else {
        ani->SetBool("Shoot", true);
        _minigunTimer = std::min(2.0f, _minigunTimer + 2.0f * dt);
        ani->SetSpeed(_minigunTimer);
    }
}

// Once protection is over, this looks for the shield effect each frame until no active one is
// found. _invicEffect then ends the deep search through the children.
void AIPlayer::UpdateProtection() {
    UpdateInvincibility();
    if (IsInvincibility() || _invicEffect) return;
    engine::Transform* shield = transform()->FindDeep("FX_Shield(Clone)");
    if (shield && shield->gameObject()->activeSelf())
        ResourceManager::Release(shield->gameObject());
    else
        _invicEffect = true;
}

void AIPlayer::UpdateRecovery() {
    const float dt = engine::Time::deltaTime();
    // A tick of 0 or less never heals (it would loop for ever).
    if (_hpRecovery > 0.0f && _stats._bandageRecoveryTick > 0.0f) {
        _hpRecoveryTime += dt;
        // Catches up on several ticks after a long frame and never heals more than is left: a pool
        // of 25 at 10 a tick pays 10, 10 and 5.
        while (_hpRecoveryTime >= _stats._bandageRecoveryTick && _hpRecovery > 0.0f) {
            _hpRecoveryTime -= _stats._bandageRecoveryTick;
            const float h = std::min(_stats._bandageRecoveryValue, _hpRecovery);
            HealHP(h);
            _hpRecovery -= h;
        }
        // Leftover time is cleared too, or the next bandage would pay its first tick early.
        if (_hpRecovery <= 0.0f) _hpRecovery = _hpRecoveryTime = 0.0f;
    }
    if (_boostTime > 0.0f) {
        _boostTime -= dt;
        _boostRecoveryTime += dt;
        const float tick = _stats._boostHpRecoveryTick;
        if (tick > 0.0f) {
            // Runs before the boost is ended below, so ticks that fall due in its last frame are
            // still paid. With a tick of 0.5 s, a frame of 1.2 s heals twice and keeps 0.2 s.
            while (_boostRecoveryTime >= tick) {
                _boostRecoveryTime -= tick;
                HealHP(_stats._boostHpRecoveryValue);
            }
        }
        if (_boostTime <= 0.0f) _boostTime = _boostRecoveryTime = 0.0f;
    }
}

// Goes by the bot's own mark and not its type: a stoker whose spawn failed never set the flag and
// must not clear it for another.
void AIPlayer::OnDestroy() {
    // A stoker that goes alive lets the master make the next one.
    if (_stokerMarked) ObjectManager::SetStoker(false);
    _stokerMarked = false;
    Player::OnDestroy();
}
