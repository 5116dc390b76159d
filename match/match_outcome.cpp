/*
 * Picks how the match ends for this client by returning at the first test that fits, so the order
 * of the tests is itself the rule; nothing is kept between calls.
 */
#include "match/match_outcome.h"

#include "platform/relay/protocol.h"

RESULT_SCREEN MatchOutcome::ChooseResultScreen(PLAY_MODE mode, PLAY_TYPE playType, bool escaped) {
    if (mode == PLAY_MODE::TEAM_POINT) return RESULT_SCREEN::TEAM;
    if (mode == PLAY_MODE::TIMELIMIT) return RESULT_SCREEN::TIMELIMIT;
    // Reached only in the remaining modes: a ZOMBIE player in TEAM_POINT or TIMELIMIT still gets
    // that mode's screen.
    if (playType == PLAY_TYPE::ZOMBIE) return RESULT_SCREEN::ZOMBIE;
    return escaped ? RESULT_SCREEN::LEAVE : RESULT_SCREEN::SOLO;
}

LOST_LINK MatchOutcome::OnLostLink(PLAY_MODE mode, bool teamStarted, bool resultShown) {
    if (resultShown) return LOST_LINK::LOBBY;
    if (mode == PLAY_MODE::TEAM_POINT && !teamStarted) return LOST_LINK::LOBBY;
    return LOST_LINK::OFFER_REJOIN;
}

MatchOutcome::RejoinFailure MatchOutcome::OnRejoinFailed(int errorCode, bool hasRoomName) {
    if (errorCode == relay::code::kRoomFull) return {"net_join_failed_full_room", false};
    if (errorCode == relay::code::kRoomMissing) return {"game_does_not_exist", false};
    if (hasRoomName) return {"rejoin_retry", true};
    return {"game_does_not_exist", false};
}
