#pragma once
// The registry of the match's objects. So far the bot list and the treasure
// zombie clock; the players, zombies, boxes, zones and mines join it with
// the match subsystem.
//
// The lists are static and outlive the scene: every member registers itself
// when it is created and unregisters when it is destroyed, so an entry never
// outlives its object.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_local.h"

class AIPlayer;

class ObjectManager : public engine::Behaviour {
public:
    // Null is ignored; a bot already listed is not listed twice.
    static void AddAI(AIPlayer* ai);
    // Only when listed.
    static void RemoveAI(AIPlayer* ai);
    // Every registered bot (the live list).
    static const std::vector<AIPlayer*>& GetAIList();

    // Seconds counted toward the next treasure zombie.
    static float GetTreasureTime() { return _treasureTime; }
    static void SetTreasureTime(float t);
    static void UpdateTreasureTime(float t);

private:
    static inline engine::EngineLocal<std::vector<AIPlayer*>> _aiList;
    static inline engine::EngineLocal<float> _treasureTime{0.0f};
};
