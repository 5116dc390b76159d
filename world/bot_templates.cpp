/*
 * Registers a builder that turns an empty object into a complete bot. BuildCharacter makes the
 * shared character parts and calls back for the player component, where the bot adds its agent and
 * tree walker and links them to the AIPlayer.
 */
#include "world/bot_templates.h"

#include "combat/combat_templates.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_mesh_agent.h"
#include "world/ai_player.h"
#include "world/behavior_tree_ai.h"

namespace {

// Agent settings: about a player's size, quick to turn and to reach speed.
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentHeight = 1.8f;
constexpr float kAgentAcceleration = 20.0f;
constexpr float kAgentAngularSpeed = 360.0f;
constexpr float kAgentStoppingDistance = 0.5f;
// Seconds a wandering bot lingers at a reached spawn point.
constexpr float kWaitTime = 2.0f;

void BuildBot(engine::GameObject& root) {
    // The callback returns the AIPlayer as a Player, so the shared builder needs no knowledge of
    // bots.
    BuildCharacter(root, [](engine::GameObject& o) -> Player* {
        auto* bot = o.AddComponent<AIPlayer>();
        auto* agent = o.AddComponent<engine::NavMeshAgent>();
        agent->SetRadius(kAgentRadius);
        agent->SetHeight(kAgentHeight);
        agent->SetAcceleration(kAgentAcceleration);
        agent->SetAngularSpeed(kAgentAngularSpeed);
        agent->SetStoppingDistance(kAgentStoppingDistance);
        agent->SetSpeed(AIPlayer::DEFAULT_MOVE_SPEED);
        // Disabled last, after its settings are in place; whatever first moves the bot has to
        // enable it.
        agent->SetEnabled(false);
        auto* tree = o.AddComponent<BehaviorTreeAI>();
        tree->_waitTime = kWaitTime;
        // The bot reaches both parts through these fields, so they are set before it is handed
        // back.
        bot->_agent = agent;
        bot->_bt = tree;
        return bot;
    });
}

}  // namespace

void RegisterBotTemplates() {
    engine::Resources::RegisterTemplate("Prefab/AIPlayer", &BuildBot);
}
