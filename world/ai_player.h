#pragma once
// A bot character. So far it carries its bot record and registers with the
// match registry; its body, tree, movement and combat join it (on top of the
// player character) with the bot subsystem.

#include "platform/core/component.h"

struct BotData;

class AIPlayer : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // The bot record chosen at spawn from the bot id in its spawn data; null
    // for a substitute that stands in for a player who left.
    const BotData* GetBotData() const { return _data; }

protected:
    const BotData* _data = nullptr;
};
