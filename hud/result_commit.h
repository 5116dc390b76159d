#pragma once
// Commits one life's result to the profile and, for a revive, takes back
// exactly what it committed, so a match that ends in a result, a revive
// and a later result counts every kill, second, coin and league point once:
// the later result commits the match's totals again.
//
// What a commit writes: the play count (not after an escape in a
// leave-type mode), player kills, league points, kills per weapon class
// NONE..GRENADE, play time, zombie kills, the best stage score, the
// achievements SINGLE_HIGH_POINT, PLAY_TIME and FOOD, and the coins; in a
// coin-only mode only FOOD and the coins. Bests keep the highest single
// match, so offering the whole match again after a revive can only raise
// them to what the match really reached; they are not taken back.
//
// A revive takes the result's coins back first and charges the price from
// what is left, so coins earned in this match never pay for its revive
// and a player short of coins is refused with nothing changed.

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/types/game_enums.h"

// The local player's match as a result sees it.
struct MatchTotals {
    int playerKills = 0;
    int zombieKills = 0;  // normal and special
    int score = 0;
    float time = 0.0f;
    // Kills per weapon class, NONE (0) to GRENADE (6).
    std::array<int, 7> weaponKills{};
};

struct ResultContext {
    MAIN_MODE mainMode = MAIN_MODE::SOLO;
    bool coinOnly = false;
    // The player left a leave-type match on the ship: no play is counted.
    bool escaped = false;
    int addedLeaguePoint = 0;
    int64_t food = 0;
};

// Which statistics of the commit became new bests.
struct CommitMarks {
    bool time = false;
    bool zombieKill = false;
    bool stagePoint = false;
};

class ResultCommit {
public:
    enum class ReviveOutcome {
        REVIVED,
        NO_REVIVE_LEFT,  // a zombie revive with every revive used
        NO_COIN,         // the price is more than the coins left
    };

    // Applies the result to the profile managers and saves the profile.
    // A commit still standing is taken back first, so a screen opened
    // twice without a revive between never counts twice.
    CommitMarks Commit(const ResultContext& context, const MatchTotals& totals);

    // The revive's accounting: refuses a zombie revive past the limit and a
    // coin revive the purse cannot pay (nothing changes then); otherwise
    // takes the commit back, charges the price of a coin revive and saves.
    ReviveOutcome Revive(bool zombie, int64_t price, int revivesUsed, int maxRevives);

    bool HasCommit() const { return _committed.has_value(); }

private:
    struct Committed {
        ResultContext context;
        MatchTotals totals;
        bool playCounted = false;
        int playSeconds = 0;
        int64_t coins = 0;  // what was paid in (0 when nothing is left to take)
    };
    // Everything but the coins.
    void TakeBackCounters(const Committed& c);

    std::optional<Committed> _committed;
};
