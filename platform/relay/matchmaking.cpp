/*
 * Decides whether a room suits a random join, refusing at the first rule it fails; with no
 * expected properties only the room's state and size count.
 */
#include "platform/relay/matchmaking.h"

#include <algorithm>

namespace relay {

bool MatchesRandomJoin(const RoomFacts& room, const Properties& expected,
                       uint8_t expectedMaxPlayers) {
    if (!room.visible || !room.open) return false;
    // A room whose maxPlayers is 0 never matches, since any player count reaches it.
    if (room.playerCount == 0 || room.playerCount >= room.maxPlayers) return false;
    if (expectedMaxPlayers != 0 && expectedMaxPlayers != room.maxPlayers) return false;
    for (const auto& [key, want] : expected) {
        const auto& keys = *room.lobbyKeys;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) return false;
        auto it = room.properties->find(key);
        if (it == room.properties->end() || !(it->second == want)) return false;
    }
    return true;
}

}  // namespace relay
