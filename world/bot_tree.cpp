/*
 * Wires a bot's leaves into selectors and hangs the part that fits its kind under the root. The
 * selectors are linked the same way for every kind; only the root's children differ, and Run
 * starts there.
 */
#include "world/bot_tree.h"

#include <utility>

BotTree::BotTree(AI_TYPE type, BotLeaves leaves) : _leaves(std::move(leaves)) {
    // Child order is priority: the chicken comes before fighting, fighting before items, and
    // wandering is last.
    _chickenSelector->AddChild(_leaves.chickenRun);
    _chickenSelector->AddChild(_battleSelector);
    _battleSelector->AddChild(_leaves.battlePlayer);
    _battleSelector->AddChild(_itemSelector);
    _itemSelector->AddChild(_leaves.findItemBox);
    _itemSelector->AddChild(_leaves.moveAI);

    switch (type) {
        case AI_TYPE::DEFAULT:
        case AI_TYPE::ASSASSIN:
        case AI_TYPE::STOKER:
            // First in the sequence, so a dead bot fails here before it can act.
            _root->AddChild(_leaves.checkDeath);
            _root->AddChild(_battleSelector);
            break;
        case AI_TYPE::RUNAWAY:
            _root->AddChild(_leaves.checkDeath);
            _root->AddChild(_itemSelector);
            break;
        case AI_TYPE::TEAM_PLAYER:
            _root->AddChild(_leaves.checkDeath);
            _root->AddChild(_chickenSelector);
            break;
    }
}

float BotTree::WaitTime(AI_TYPE type, float templateWait) {
    return type == AI_TYPE::ASSASSIN ? ASSASSIN_WAIT : templateWait;
}
