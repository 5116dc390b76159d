/*
 * Builds a bot's tree and decides each frame whether to walk it. Initialize creates the leaves and
 * hands them to the tree, where the accessors look them up. Before that call, or after one with a
 * null player, Update does nothing and the accessors return null.
 */
#include "world/behavior_tree_ai.h"

#include "match/play_manager.h"
#include "match/team_manager.h"
#include "world/ai_player.h"
#include "world/battle_player.h"
#include "world/check_death.h"
#include "world/chicken_run.h"
#include "world/find_item_box.h"
#include "world/move_ai.h"

void BehaviorTreeAI::Initialize(AIPlayer* player) {
    _player = player;
    if (!player) {
        _tree.reset();
        return;
    }
    const AI_TYPE type = player->GetAIType();
    BotLeaves leaves;
    leaves.checkDeath = std::make_shared<CheckDeath>(player);
    leaves.battlePlayer = std::make_shared<BattlePlayer>(player);
    leaves.findItemBox = std::make_shared<FindItemBox>(player);
    // The wait is read once here, so changing _waitTime later has no effect until the next
    // Initialize.
    leaves.moveAI = std::make_shared<MoveAI>(player, BotTree::WaitTime(type, _waitTime));
    leaves.chickenRun = std::make_shared<ChickenRun>(player);
    // The new leaves start with fresh timers and no target; leaf pointers fetched earlier must be
    // fetched again.
    _tree = std::make_unique<BotTree>(type, std::move(leaves));
}

bool BehaviorTreeAI::IsThinking() const {
    AIPlayer* bot = _player.get();
    if (!bot || !_tree || !bot->IsInit()) return false;
    if (!bot->IsDrivenHere() || !bot->IsContol() || !bot->IsLive()) return false;
    return !(PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && TeamManager::IsEnd());
}

void BehaviorTreeAI::Update() {
    if (IsThinking()) _tree->Run();
}

BattlePlayer* BehaviorTreeAI::GetBattlePlayer() const {
    // The unchecked cast relies on Initialize having put a BattlePlayer in this slot.
    return _tree ? static_cast<BattlePlayer*>(_tree->Leaves().battlePlayer.get()) : nullptr;
}

FindItemBox* BehaviorTreeAI::GetFindItemBox() const {
    return _tree ? static_cast<FindItemBox*>(_tree->Leaves().findItemBox.get()) : nullptr;
}

MoveAI* BehaviorTreeAI::GetMoveAI() const {
    return _tree ? static_cast<MoveAI*>(_tree->Leaves().moveAI.get()) : nullptr;
}

ChickenRun* BehaviorTreeAI::GetChickenRun() const {
    return _tree ? static_cast<ChickenRun*>(_tree->Leaves().chickenRun.get()) : nullptr;
}
