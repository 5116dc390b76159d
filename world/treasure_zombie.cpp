/*
 * Runs the treasure zombie from spawn to removal. The first frame finds its record, then sets up
 * body, health, speed and coin clock from it. After that each frame has two parts: while it lives,
 * the master checks its progress and drops fake coins; once its status is DIE, the coin burst
 * starts and a timer leads to its removal. Stuck checks only raise `_repick`, which
 * NeedsNewWaypoint hands to whoever chooses the next point.
 */
#include "world/treasure_zombie.h"

#include <algorithm>

#include "combat/character_animation.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/etc_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/data/records/zombie_data.h"
#include "hud/hp_bar_ui.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/team_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "world/zombie_tree.h"

void TreasureZombie::FirstFrame() {
    ObjectManager::SetTreasure(true);
    _lastPos = transform()->position();
    _stuck.Start(_lastPos);
    // The creator drew the record, so every client shows the same one.
    _zombieData = DataManager::GetZombieDic(ZOMBIE_TYPE::TREASURE).Find(SpawnRecordID());
    if (!_zombieData) _zombieData = DataManager::GetRandomZombieData(ZOMBIE_TYPE::TREASURE);
    _bt = GetComponent<BehaviorTreeZombie>();
    if (_zombieData) ResetBody("Prefab/Zombie/" + _zombieData->_name);
    // Needs `_zombieData` already found, since health, power and speed are read from it there.
    Initialize(UNIT_TYPE::ZOMBIE);
    SetStatus(UNIT_STATUS::IDLE);
    ApplyStatus(UNIT_STATUS::IDLE);
    _coinRecord = DataManager::GetItemData("food_treasure");
    _dropCoin = DataManager::GetItemData("food_fake");
    _weaponData = _zombieData ? _zombieData->_weapon : nullptr;
    const EtcData* time = DataManager::GetEtcData("treasure_zombie_time");
    // A missing record passes 0, which the clock raises to its 1 s minimum.
    _coin.SetInterval(time ? time->_val2 : 0.0f);
}

void TreasureZombie::Initialize(UNIT_TYPE) {
    Zombie::Initialize(UNIT_TYPE::ZOMBIE);
    if (BehaviorTreeZombie* bt = _bt.get()) bt->Initialize(this);
    if (_zombieData) {
        _maxHP = _zombieData->_hp;
        _power = _zombieData->_power;
        if (engine::NavMeshAgent* agent = _agent.get()) agent->SetSpeed(_zombieData->_speed);
    }
    // Filled after the record has set the maximum, so it starts at full health; without a record
    // the maximum it already had is used.
    _currentHP = _maxHP;
    if (CharacterAnimation* ani = GetAnimation()) ani->SetAnimation(UNIT_STATUS::MOVE, 0, 1.0f);
}

void TreasureZombie::OnDestroy() {
    ObjectManager::SetTreasure(false);
    Zombie::OnDestroy();
}

void TreasureZombie::AgentMove(const glm::vec3& target) {
    engine::NavMeshAgent* agent = _agent.get();
    if (!agent) return;
    if (!agent->enabled()) agent->SetEnabled(true);
    agent->SetDestination(target);
}

// Reading clears the request, so one failed check leads to one new waypoint; a second call in the
// same frame gets false.
bool TreasureZombie::NeedsNewWaypoint() {
    const bool due = _repick;
    _repick = false;
    return due;
}

void TreasureZombie::PerFrame() {
    // Leaves before the coin clock and the death timer, so neither advances once the match has
    // ended.
    if (TeamManager::IsEnd()) {
        if (engine::NavMeshAgent* agent = _agent.get()) agent->SetEnabled(false);
        SetStatus(UNIT_STATUS::IDLE);
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (NetworkManager::IsMasterClient() && IsLive()) {
        const StuckCheck::Result check = _stuck.Advance(dt, transform()->position());
        if (check == StuckCheck::Result::STUCK) _repick = true;
        // A way it can walk only part of is given up at the check too.
        engine::NavMeshAgent* agent = _agent.get();
        // The path is looked at only when a check falls due and found movement, about every 3 s,
        // not on every frame.
        if (check == StuckCheck::Result::MOVING && agent && agent->enabled() &&
            agent->pathStatus() == engine::NavMeshPathStatus::PathPartial)
            _repick = true;
        if (_coin.Advance(dt)) ObjectManager::ItemDrop(_dropCoin, transform()->position(), {});
    }
    if (_status != UNIT_STATUS::DIE) return;
    // The status stays DIE for many frames; `_isDrop` lets the burst start and the collider go off
    // just once.
    if (!_isDrop) {
        _isDrop = true;
        if (NetworkManager::IsMasterClient()) StartSequence(DropCoin());
        if (engine::Collider* capsule = _capsule.get()) capsule->SetEnabled(false);
    }
    _dieTimer += dt;
    if (_dieTimer <= DEATH_TIME) return;
    _dieTimer = 0.0f;
    HideBody();
    DestroyOverNetwork();
}

void TreasureZombie::Damage(float d, bool, int viewID, int weaponID) {
    if (!NetworkManager::GetMaster() || !IsLive()) return;
    // Negative damage counts as 0, so a hit can't heal.
    SetCurrentHP(_currentHP - std::max(d, 0.0f));
    const int local = LocalActor();
    if (viewID == local)
        if (HPBarUI* bar = _hpBarUI.get()) bar->SetOn(HP_BAR_TIME);
    if (_currentHP > 0.0f) {
        PlayHitSound();
        return;
    }
    // The killer's own client announces the death, and the master does it for a bot, so a hit
    // handled on several clients isn't announced by each of them.
    const bool byBot = NetworkManager::IsMasterClient() && ObjectManager::FindAIPlayer(viewID);
    if (viewID == local || byBot) AnnounceDeath(viewID, weaponID);
}

// Spreads six coins over time, 0.25 s apart, so the last falls about 1.25 s after the first. The
// position is read anew for each coin, so the zombie has to exist until the last one.
engine::Sequence TreasureZombie::DropCoin() {
    for (int i = 0; i < CoinBurst::COINS; ++i) {
        const glm::vec3 at =
            transform()->position() +
            glm::vec3(engine::Random::Range(-CoinBurst::SPREAD, CoinBurst::SPREAD), 0.0f,
                      engine::Random::Range(-CoinBurst::SPREAD, CoinBurst::SPREAD));
        ObjectManager::ItemDrop(_coinRecord, at, {});
        co_await engine::WaitSeconds(CoinBurst::INTERVAL);
    }
}
