#pragma once
// The lobby's decisions on entry and at a mode choice, as plain functions of
// what they read, so the scene controller only gathers the facts and acts.

#include <cstdint>

#include "foundation/types/game_enums.h"

namespace lobbyrules {

// The one prompt a lobby entry may show, in the order they are tried.
enum class EntryPrompt {
    Disconnected,  // the last match ended by a lost connection: "net_disconnected"
    Training,      // a brand-new player: the training offer
    Review,        // six plays and never asked: the store review
    Register,      // every tenth play on an unregistered account: the registration
    SaleOrAd,      // a later entry: a timed sale offer, else perhaps an interstitial
    None,          // the first entry of a player who is none of the above
};

struct EntryFacts {
    bool isClose = true;  // the last match was left through an exit, not lost
    int playCount = 0;
    int lobbyEntries = 0;  // entries completed in this process; 0 on the first
    int64_t food = 0;
    bool reviewFinish = false;
    bool registered = false;
};

EntryPrompt ChooseEntryPrompt(const EntryFacts& facts);

// An interstitial is due when no sale offer started on this entry, the
// player has not bought them away, two entries have passed since the last
// one and more than 500 seconds of the device clock (a clock set back blocks
// it until it has caught up).
inline constexpr int64_t kInterstitialGapSeconds = 500;
inline constexpr int kInterstitialEntries = 2;
bool InterstitialDue(bool saleStarted, bool removeAD, int entriesSinceAd, int64_t nowSeconds,
                     int64_t lastAdSeconds);

// Where a mode's match is played and how a room is found for it.
struct MatchStart {
    const char* scene;  // the scene to load
    bool room;          // false: loaded at once, without a room
    int retries;        // random-join searches after the first, 3 s apart
};
MatchStart MatchStartFor(PLAY_MODE mode);

}  // namespace lobbyrules
