#pragma once
// What the field objects tell the in-match interface: the message log's
// upgrade and ship lines, the coin label over the local player, the coin
// mission and the chicken box's notice. Each reaches its panel when the
// scene has one and does nothing otherwise.

#include "foundation/types/game_enums.h"

class Player;

class FieldReports {
public:
    // A piece of equipment was taken: its slot's upgrade line.
    static void UpgradeMessage(INVENTORY slot);
    // Coins were taken: the label over the local player and the coin mission.
    static void CoinReward(Player& local, int count);
    // The ship left without anyone.
    static void ShipLeftEmpty();
    // A player boarded the ship.
    static void ShipBoarded(int actor);
    // The chicken box's notice, from its text id, with no player.
    static void ChickenNotification(const char* textId);
};
