#pragma once
// How a match ends for this client, as plain rules: which result screen
// opens when the match is over, what a lost relay link leads to, and what a
// failed rejoin offers.

#include <string_view>

#include "foundation/types/game_enums.h"

enum class RESULT_SCREEN {
    TEAM,       // the two-team result
    TIMELIMIT,  // the time-limit result
    ZOMBIE,     // zombie play
    LEAVE,      // escaped on the ship
    SOLO,       // every other human end
};

enum class LOST_LINK {
    LOBBY,         // back to the lobby at once
    OFFER_REJOIN,  // the "rejoin_game" popup
};

class MatchOutcome {
public:
    // The result screen of a match that is over: by mode first (TEAM_POINT,
    // TIMELIMIT), then by play type, then by whether the player escaped.
    static RESULT_SCREEN ChooseResultScreen(PLAY_MODE mode, PLAY_TYPE playType, bool escaped);

    // What a lost link leads to. A shown result screen has committed the
    // match already, so in every mode it goes to the lobby (a rejoin's
    // "cancel" would commit it again); a two-team room that has not started
    // its match goes there too.
    static LOST_LINK OnLostLink(PLAY_MODE mode, bool teamStarted, bool resultShown);

    // What a failed rejoin shows.
    struct RejoinFailure {
        std::string_view text;  // the popup's text id
        bool offerRetry;        // OK/cancel with a retry; else an OK popup back to the lobby
    };
    // 32765 (full room) and 32758 (no such room) end the rejoin; any other
    // code offers a retry while a room name is stored. Without one there is
    // nothing to retry, so the way back to the lobby is offered.
    static RejoinFailure OnRejoinFailed(int errorCode, bool hasRoomName);
};
