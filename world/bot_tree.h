#pragma once
// The shape of a bot's behaviour tree by its AI_TYPE. Every kind has the
// same selectors:
//   chicken selector = [ChickenRun, battle selector]
//   battle selector  = [BattlePlayer, item selector]
//   item selector    = [FindItemBox, MoveAI]
// and the kind picks what hangs under the root sequence after CheckDeath:
//   DEFAULT, ASSASSIN, STOKER  the battle selector
//   RUNAWAY                    the item selector (it never fights)
//   TEAM_PLAYER                the chicken selector
//   any other value            nothing: the root stays empty, succeeds
//                              every frame and the bot does nothing.
//
// Building a new tree is how a bot forgets every target and timer.

#include <memory>

#include "foundation/types/game_enums.h"
#include "world/behavior_tree.h"

// The five leaves a bot's tree is made of.
struct BotLeaves {
    std::shared_ptr<Node> checkDeath;
    std::shared_ptr<Node> battlePlayer;
    std::shared_ptr<Node> findItemBox;
    std::shared_ptr<Node> moveAI;
    std::shared_ptr<Node> chickenRun;
};

class BotTree {
public:
    // Seconds an assassin lingers at a hiding point it reached.
    static constexpr float ASSASSIN_WAIT = 90.0f;

    BotTree(AI_TYPE type, BotLeaves leaves);

    // One walk from the root.
    bool Run() { return _root->Run(); }

    const Sequence& Root() const { return *_root; }
    const BotLeaves& Leaves() const { return _leaves; }

    // How long a wandering bot of this kind lingers at a reached waypoint:
    // the template's setting, except for assassins.
    static float WaitTime(AI_TYPE type, float templateWait);

private:
    BotLeaves _leaves;
    std::shared_ptr<Sequence> _root = std::make_shared<Sequence>();
    std::shared_ptr<Selector> _battleSelector = std::make_shared<Selector>();
    std::shared_ptr<Selector> _itemSelector = std::make_shared<Selector>();
    std::shared_ptr<Selector> _chickenSelector = std::make_shared<Selector>();
};
