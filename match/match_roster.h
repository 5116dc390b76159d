#pragma once
// What the match rules ask of the match's registry and spawner: the local
// player, the players and bots in team order, and the few spawn and removal
// steps the two-team mode and the rejoin snapshot take. The registry and the
// spawner live above this library (their members are the character classes);
// the one in charge registers itself with Set while it exists. With nothing
// registered there is no local player, no bot, and the steps do nothing.

#include <cstddef>
#include <vector>

#include "foundation/types/game_enums.h"

class MatchCharacter;

class MatchRoster {
public:
    virtual ~MatchRoster() = default;

    // The local player's character, or null.
    virtual MatchCharacter* GetPlayer() = 0;
    // Every human player, then every bot, in the registry's team order.
    virtual std::vector<MatchCharacter*> SortPlayer() = 0;
    // Bots registered now.
    virtual size_t GetAICount() = 0;
    // The human player with the most points (at least 5000), or null.
    virtual MatchCharacter* GetTopPlayer() = 0;

    // One two-team bot: AI_TYPE TEAM_PLAYER, team 0, no id, no name, first fill.
    virtual void CreateTeamBot() = 0;
    // Removes the last registered bot from the network.
    virtual void RemoveLastBot() = 0;
    // Removes every item box from the network.
    virtual void RemoveItemBoxes() = 0;
    // Adds to the local player's inventory and refreshes its display.
    virtual void AddInventory(INVENTORY inventory, int count) = 0;
    // The time-limit end: kills the local player.
    virtual void KillPlayer() = 0;
    // Brings the local player back into play at once (two-team rebirth).
    virtual void Rebirth() = 0;

    // Null clears. The registrant clears it again when it goes.
    static void Set(MatchRoster* roster);
    static MatchRoster* Get();
    // Null-safe shortcuts.
    static MatchCharacter* LocalPlayer();
};
