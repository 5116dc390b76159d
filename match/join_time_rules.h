#pragma once
// What the clients of a room do when a player comes or goes, as far as the
// room's own state goes: the "zombie" mark of the room, and the clocks and
// scores a newcomer needs. The play scene calls these from its player-entered
// and player-left handlers and when a newcomer's character appears.

namespace relay {
struct Player;
}
class NetworkView;

class JoinTimeRules {
public:
    // The master marks the room "zombie" 1 when a zombie-type player joins a
    // room that has the key.
    static void OnPlayerEntered(const relay::Player& joiner);
    // The master of a DEFAULT room clears the mark when a zombie-type player
    // leaves and no zombie-type player remains.
    static void OnPlayerLeft(const relay::Player& leaver);
    // The master tells the owner of a newly arrived character the room
    // clock, the treasure zombie clock and, in TEAM_POINT, the team scores.
    static void SendClocksTo(NetworkView* newcomer);
    // A relay player of the zombie play type ("z" is 1).
    static bool IsZombiePlayer(const relay::Player& player);
};
