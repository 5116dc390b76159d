// The play scene's clocks and the end of a match, as plain rules.

#include <gtest/gtest.h>

#include "foundation/data/records/etc_data.h"
#include "match/match_outcome.h"
#include "match/match_timeline.h"

namespace {

// The ship tests treat the first value as the time past which the ship is called and the second as
// the time past which the panel opens, so the panel stays up for 300 - 240 = 60 seconds.
const EtcData kShipDelay{300.0f, 240.0f};
// The results below turn on the first value: the treasure clock has to pass 180 before Step
// reports true.
const EtcData kTreasure{180.0f, 8.0f};

// PanelStep answers with a change, not a state: KEEP leaves the panel as it is, so each row also
// passes in whether it is shown now. The lower bound is strict, so 240 keeps a hidden panel hidden
// and 240.5 opens it.
TEST(ShipSchedule, PanelShowsForTheLastMinuteWhileNoShipIsUnderWay) {
    using P = ShipSchedule::Panel;
    struct Case {
        float room;
        bool leaveType, ready, shown;
        P panel;
    };
    const Case cases[] = {
        {240.0f, true, true, false, P::KEEP},  // not past the second value yet
        {240.5f, true, true, false, P::SHOW_IN},
        {250.0f, true, true, true, P::KEEP},
        {10.0f, true, true, true, P::OUT},    // the clock went back to 0: call made
        {250.0f, true, false, true, P::OUT},  // a ship is on its way
        {250.0f, true, false, false, P::KEEP},
        {250.0f, false, true, true, P::OUT},  // a mode the ship does not end
        {250.0f, false, true, false, P::KEEP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShipSchedule::PanelStep(c.room, c.leaveType, c.ready, c.shown, &kShipDelay),
                  c.panel)
            << c.room << " leave " << c.leaveType << " ready " << c.ready << " shown " << c.shown;
    // The third row has the same input and gives KEEP; without a record an open panel is closed
    // instead.
    EXPECT_EQ(ShipSchedule::PanelStep(250.0f, true, true, true, nullptr), P::OUT);
}

TEST(ShipSchedule, CallComesPastTheFirstValueInLeaveModesOnly) {
    EXPECT_FALSE(ShipSchedule::CallDue(300.0f, true, &kShipDelay));
    EXPECT_TRUE(ShipSchedule::CallDue(300.01f, true, &kShipDelay));
    // 1000 is far past 300, so these two refusals come from the mode and from the missing record,
    // not from the time.
    EXPECT_FALSE(ShipSchedule::CallDue(1000.0f, false, &kShipDelay));
    EXPECT_FALSE(ShipSchedule::CallDue(1000.0f, true, nullptr));
    // LeaveTime counts down to the first value: 300 - 250 leaves 50 seconds.
    EXPECT_FLOAT_EQ(ShipSchedule::LeaveTime(250.0f, &kShipDelay), 50.0f);
}

TEST(TreasureClock, RunsWhileNoTreasureZombieLivesAndTheRoomIsOpen) {
    // Step advances this variable in place and sets it back to 0 when it reports true, so the
    // caller owns the clock and the calls below build on each other.
    float t = 179.5f;
    // The bound is strict: 179.5 + 0.5 gives 180, which is not yet past it, and the next 0.25 is.
    // These values are exact in a float, so rounding cannot tip the result.
    EXPECT_FALSE(TreasureClock::Step(t, 0.5f, false, false, &kTreasure));  // exactly 180
    EXPECT_TRUE(TreasureClock::Step(t, 0.25f, false, false, &kTreasure));
    EXPECT_FLOAT_EQ(t, 0.0f);

    t = 100.0f;
    // A blocked step must not add its second either, otherwise the check for 100 below would see
    // 101 or 102.
    EXPECT_FALSE(TreasureClock::Step(t, 1.0f, true, false, &kTreasure));  // one is alive
    EXPECT_FALSE(TreasureClock::Step(t, 1.0f, false, true, &kTreasure));  // closed two-team room
    EXPECT_FLOAT_EQ(t, 100.0f);
    // 500 is already past 180, so the refusal can only come from the missing record.
    t = 500.0f;
    EXPECT_FALSE(TreasureClock::Step(t, 1.0f, false, false, nullptr));
}

TEST(SpawnTimers, PeriodicZombieIntervalGrowsWithTheZombies) {
    SpawnTimers timers;
    EXPECT_TRUE(timers.ZombieDue(1.0f / 60, 0));  // no zombie: the first frame with time
    EXPECT_FLOAT_EQ(timers.ZombieTime(), 0.0f);
    // Counts the refused calls. The sums 0.25, 0.5, 0.75 and 1.0 are refused because 1.0 is not
    // past the interval; the fifth call reaches 1.25 and ends the loop, which leaves 4.
    int frames = 0;
    while (!timers.ZombieDue(0.25f, 10)) ++frames;  // 1 s with ten zombies
    EXPECT_EQ(frames, 4);
}

TEST(SpawnTimers, AnAirDropFollowsAtOnceWhenTheLyingOneIsGone) {
    SpawnTimers timers;
    // Thirty seconds are not enough, and the half second after them is.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(timers.DropBoxDue(1.0f, false, false));
    EXPECT_TRUE(timers.DropBoxDue(0.5f, false, false));
    // The third argument says that a box is still lying there. It blocks the result but not the
    // clock, which is why 0.01 seconds suffice once the box is gone.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(timers.DropBoxDue(1.0f, false, true));
    EXPECT_TRUE(timers.DropBoxDue(0.01f, false, false));
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(timers.DropBoxDue(1.0f, true, false));
    EXPECT_FLOAT_EQ(timers.DropBoxTime(), 0.0f);  // the two-team wait holds it
}

TEST(SpawnTimers, ChickenBoxOnlyInARunningTwoTeamMatchWithoutAChicken) {
    SpawnTimers timers;
    // Each of the three calls breaks one condition. Together they offer 60 seconds, yet the clock
    // must stay at 0, so time spent blocked is not saved up for later.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(timers.ChickenBoxDue(1.0f, false, false, false));
        EXPECT_FALSE(timers.ChickenBoxDue(1.0f, true, true, false));
        EXPECT_FALSE(timers.ChickenBoxDue(1.0f, true, false, true));
    }
    EXPECT_FLOAT_EQ(timers.ChickenBoxTime(), 0.0f);
    // With all conditions met, ten seconds are still refused and the extra 0.1 brings the box.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(timers.ChickenBoxDue(1.0f, true, false, false));
    EXPECT_TRUE(timers.ChickenBoxDue(0.1f, true, false, false));
}

// The rows are built so that an earlier rule has to beat a later one: an escaped zombie player in
// TEAM_POINT still gets TEAM, and in DEFAULT gets ZOMBIE, not LEAVE.
TEST(MatchOutcome, ResultScreenByModeThenPlayTypeThenEscape) {
    struct Case {
        PLAY_MODE mode;
        PLAY_TYPE type;
        bool escaped;
        RESULT_SCREEN screen;
    };
    const Case cases[] = {
        {PLAY_MODE::TEAM_POINT, PLAY_TYPE::HUMAN, false, RESULT_SCREEN::TEAM},
        {PLAY_MODE::TEAM_POINT, PLAY_TYPE::ZOMBIE, true, RESULT_SCREEN::TEAM},
        {PLAY_MODE::TIMELIMIT, PLAY_TYPE::ZOMBIE, false, RESULT_SCREEN::TIMELIMIT},
        {PLAY_MODE::DEFAULT, PLAY_TYPE::ZOMBIE, true, RESULT_SCREEN::ZOMBIE},
        {PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, true, RESULT_SCREEN::LEAVE},
        {PLAY_MODE::CUSTOM_DEFAULT, PLAY_TYPE::HUMAN, true, RESULT_SCREEN::LEAVE},
        {PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, false, RESULT_SCREEN::SOLO},
        {PLAY_MODE::AI, PLAY_TYPE::HUMAN, false, RESULT_SCREEN::SOLO},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchOutcome::ChooseResultScreen(c.mode, c.type, c.escaped), c.screen)
            << static_cast<int>(c.mode) << "/" << static_cast<int>(c.type) << "/" << c.escaped;
}

TEST(MatchOutcome, ALostLinkWithAResultShownGoesToTheLobbyInEveryMode) {
    // The modes are written out by hand, so a new mode is tested here only once it is added to the
    // list.
    for (PLAY_MODE mode : {PLAY_MODE::DEFAULT, PLAY_MODE::AI, PLAY_MODE::TIMELIMIT,
                           PLAY_MODE::CUSTOM_DEFAULT, PLAY_MODE::TEAM_POINT}) {
        EXPECT_EQ(MatchOutcome::OnLostLink(mode, true, true), LOST_LINK::LOBBY);
        EXPECT_EQ(MatchOutcome::OnLostLink(mode, true, false), LOST_LINK::OFFER_REJOIN);
    }
    // With both flags false the mode decides: TEAM_POINT goes to the lobby, although it was
    // offered a rejoin above when the second argument was true.
    EXPECT_EQ(MatchOutcome::OnLostLink(PLAY_MODE::TEAM_POINT, false, false), LOST_LINK::LOBBY);
    EXPECT_EQ(MatchOutcome::OnLostLink(PLAY_MODE::DEFAULT, false, false), LOST_LINK::OFFER_REJOIN);
}

// 32765 and 32758 are final even with a room at hand. The other codes tried here offer a retry,
// but only while there is a room; without one, -1 falls back to the text for a game that does not
// exist.
TEST(MatchOutcome, AFailedRejoinRetriesOnlyWithARoomToRetry) {
    struct Case {
        int code;
        bool hasRoom;
        const char* text;
        bool retry;
    };
    const Case cases[] = {
        {32765, true, "net_join_failed_full_room", false},
        {32758, true, "game_does_not_exist", false},
        {-1, true, "rejoin_retry", true},
        {32764, true, "rejoin_retry", true},
        {-1, false, "game_does_not_exist", false},  // nothing to retry: back to the lobby
    };
    for (const Case& c : cases) {
        const MatchOutcome::RejoinFailure f = MatchOutcome::OnRejoinFailed(c.code, c.hasRoom);
        EXPECT_EQ(f.text, c.text) << c.code;
        EXPECT_EQ(f.offerRetry, c.retry) << c.code;
    }
}

}  // namespace
