#pragma once
// The instantiation data of every object the match creates over the relay:
// each client's copy reads these arrays, so their order and types are part
// of the match protocol (docs/match-protocol.md).
//
//   "Prefab/Player"            [0] int handgun weapon id, [1] int play type
//   zombies                    [0] int idle type, 0..5, [1] int body of an
//                              ordinary zombie 0..6 (-1 for the others),
//                              [2] int treasure record id (0 for the others)
//   "Prefab/AIPlayer"          [0] double relay time, [1] int bot id (a
//                              substitute: the player's relay id), [2] int
//                              bot record id (a substitute: string nickname),
//                              [3] int starting zombie kills, [4] int team
//   "Prefab/Items/<item>"      none, or [0] int count
//   mines                      [0] float power, [1] float radius, [2] int
//                              placer's view id, [3] int team (TEAM_POINT only)

#include <optional>
#include <string>

#include "foundation/types/game_enums.h"
#include "platform/relay/value.h"

class SpawnData {
public:
    static constexpr int MAX_IDLE_TYPE = 5;
    // Zombie kills a first-wave bot may start with: 0..14.
    static constexpr int MAX_FIRST_ZOMBIE_KILLS = 14;

    static relay::ValueArray Player(int handgunWeaponId, PLAY_TYPE playType);
    static relay::ValueArray Zombie(int idleType, int body, int treasureRecordId);
    // A bot drawn from a record.
    static relay::ValueArray Bot(double relayTime, int botId, int recordId, int zombieKills,
                                 int teamNumber);
    // A two-team bot standing in for a player who left: his relay id and nickname.
    static relay::ValueArray Substitute(double relayTime, int playerId, const std::string& nickname,
                                        int teamNumber);
    static relay::ValueArray ItemBox(std::optional<int> count);
    // `teamNumber` only in the two-team mode.
    static relay::ValueArray Mine(float power, float radius, int placerViewId,
                                  std::optional<int> teamNumber);
};
