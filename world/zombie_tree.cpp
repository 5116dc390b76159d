/*
 * Moves the treasure zombie between random spawn points by running a small behaviour tree. Update
 * decides whether the tree may run at all, and the movement node then keeps its current waypoint
 * from one frame to the next. An empty waypoint is the signal to choose another.
 */
#include "world/zombie_tree.h"

#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "match/team_manager.h"
#include "platform/core/game_object.h"
#include "world/treasure_wander.h"
#include "world/treasure_zombie.h"

CheckDeath::CheckDeath(Unit* unit) : _unit(unit) {}

bool CheckDeath::Run() {
    Unit* u = _unit.get();
    return u && u->IsLive();
}

MoveZombie::MoveZombie(TreasureZombie* zombie) : _zombie(zombie) {}

bool MoveZombie::Run() {
    TreasureZombie* zombie = _zombie.get();
    if (!zombie) return true;
    if (zombie->NeedsNewWaypoint()) _pt = nullptr;
    if (!_pt) {
        _pt = ObjectManager::RandomRegenPoint();
        zombie->SetStatus(UNIT_STATUS::MOVE);
        // If no spawn point was returned, _pt stays empty and the next run tries again.
        if (RegenPoint* pt = _pt.get()) zombie->AgentMove(pt->transform()->position());
    }
    if (RegenPoint* pt = _pt.get())
        if (WaypointRule::Reached(pt->transform()->position(), zombie->transform()->position()))
            _pt = nullptr;
    return true;
}

void BehaviorTreeZombie::Initialize(TreasureZombie* zombie) {
    _root = std::make_shared<Sequence>();
    _checkDeath = std::make_shared<CheckDeath>(zombie);
    _moveZombie = std::make_shared<MoveZombie>(zombie);
    _root->AddChild(_checkDeath);
    _root->AddChild(_moveZombie);
    _zombie = zombie;
}

void BehaviorTreeZombie::Update() {
    TreasureZombie* zombie = _zombie.get();
    if (!zombie || !_root || !NetworkManager::IsMasterClient() || !zombie->IsLive()) return;
    // In team mode the wandering stops with the match.
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && TeamManager::IsEnd()) return;
    _root->Run();
}
