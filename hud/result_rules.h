#pragma once
// The arithmetic of a result screen: league points won or lost, the coins
// a result pays, the price of a coin revive and whether a zombie revive is
// offered. Plain functions of their inputs, so the result tables can be
// checked row by row; the screens feed them from the match and the profile.
//
// The league and price formulas run in single precision with each product
// rounded on its own (this file is built without fused multiply-add), as
// the league tables the players see were made with that arithmetic.

#include <cstdint>

#include "foundation/types/game_enums.h"

struct WeaponData;

class ResultRules {
public:
    // League points never fall below this by a result.
    static constexpr int LEAGUE_FLOOR = 1000;
    // The weapon whose kill leaves a zombie revive open.
    static constexpr const char* ZOMBIE_HAND = "ZombieHand";

    // League points of a main mode after a match with this score, from the
    // points before it: SOLO truncate(0.05 (score + 1000) + 0.95 old) + 1,
    // the other modes old + score; at most LEAGUE_FLOOR becomes LEAGUE_FLOOR.
    static int NewLeaguePoints(MAIN_MODE mode, int oldPoints, int score);

    // The change a result commits. A loss is dropped for a player who
    // escaped in a leave-type mode, otherwise cut by the RANKER ability
    // value (percent): added - truncate(added * value / 100).
    static int AddedLeaguePoints(MAIN_MODE mode, int oldPoints, int score, bool escapedLeaveMode,
                                 float rankerValue);

    // Coins of a result: base = default coins + coins collected in the
    // match, plus truncate(bonus * base / 100) for the bonus percentage.
    static int64_t Food(int64_t defaultFood, int64_t collected, float bonusPercent);

    // Price of the next coin revive: the base doubled per revive already
    // used, less the DEATH_INSURANCE percentage, truncated.
    static int64_t RebirthCost(float baseCost, int revivesUsed, float insurancePercent);

    // A revive is offered only when a death ended the life: never at the
    // time limit's or the two-team match's end, whose deaths do not open a
    // result screen.
    static bool ReviveOffered(PLAY_MODE mode, bool dead);

    // A zombie revive is open to a human who neither drowned nor killed
    // himself and died to no one or to a zombie's hand.
    static bool ZombieReviveOffered(bool playsAsZombie, bool drowned, bool suicide, int killerID,
                                    const WeaponData* killerWeapon);
};
