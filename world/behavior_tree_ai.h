#pragma once
// The component that thinks for a bot: it holds the bot's tree and walks it
// from the root every frame, on the master client only, once the bot may
// move (at most 5 s of spawn protection left), while it is alive and until
// a two-team match has ended. Every client builds the tree (every client
// initialises every bot), so a client that becomes master starts walking
// its own copy, whose leaves know nothing yet.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "world/bot_tree.h"

class AIPlayer;
class BattlePlayer;
class ChickenRun;
class FindItemBox;
class MoveAI;

class BehaviorTreeAI : public engine::Behaviour {
public:
    // Seconds a wandering bot lingers at a reached waypoint (a setting of the
    // template; assassins linger BotTree::ASSASSIN_WAIT instead).
    float _waitTime = 0.0f;

    // Builds the bot's tree afresh (at its spawn and at every revive).
    void Initialize(AIPlayer* player);
    // The tree walks this frame.
    bool IsThinking() const;

    const BotTree* GetTree() const { return _tree.get(); }
    BattlePlayer* GetBattlePlayer() const;
    FindItemBox* GetFindItemBox() const;
    MoveAI* GetMoveAI() const;
    ChickenRun* GetChickenRun() const;

    void Update() override;

private:
    engine::Ref<AIPlayer> _player;
    std::unique_ptr<BotTree> _tree;
};
