/*
 * Decides from passed-in facts alone which prompt a lobby entry shows, whether an interstitial is
 * due and how a mode's match starts; no state is kept between calls.
 */
#include "lobby/lobby_rules.h"

namespace lobbyrules {

EntryPrompt ChooseEntryPrompt(const EntryFacts& f) {
    const bool first = f.lobbyEntries == 0;
    if (!f.isClose) return EntryPrompt::Disconnected;
    if (f.playCount == 0 && f.lobbyEntries == 0 && f.food == 0) return EntryPrompt::Training;
    if (!f.reviewFinish && f.playCount >= 6) return EntryPrompt::Review;
    // The match just ahead is counted, so playCount 9, 19 or 29 qualifies; widening to 64 bits
    // keeps the + 1 from overflowing.
    if (!first && (static_cast<int64_t>(f.playCount) + 1) % 10 == 0 && !f.registered)
        return EntryPrompt::Register;
    if (!first) return EntryPrompt::SaleOrAd;
    return EntryPrompt::None;
}

bool InterstitialDue(bool saleStarted, bool removeAD, int entriesSinceAd, int64_t nowSeconds,
                     int64_t lastAdSeconds) {
    return !saleStarted && !removeAD && entriesSinceAd >= kInterstitialEntries &&
           nowSeconds - lastAdSeconds > kInterstitialGapSeconds;
}

MatchStart MatchStartFor(PLAY_MODE mode) {
    switch (mode) {
        case PLAY_MODE::TRAINING:
            return {"TrainingScene", false, 0};
        case PLAY_MODE::TEAM_POINT:
            return {"TeamPlayScene", true, 4};
        default:
            return {"PlayScene", true, 0};
    }
}

}  // namespace lobbyrules
