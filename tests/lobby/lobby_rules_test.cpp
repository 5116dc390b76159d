/*
 * Checks the lobby's decisions as plain functions, with no engine or saved profile behind them:
 * which single prompt to show on entry, whether a full-screen ad is due, and how a mode starts its
 * match. Each test runs a table of cases, and the trace names the row that failed.
 */
#include "lobby/lobby_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lobbyrules::EntryFacts;
using lobbyrules::EntryPrompt;

// Only one prompt may win, so the rows sit on the edges between them. A review is asked for at six
// plays but not at five, and only while none is finished. Registration comes at nine and nineteen
// plays but not at ten. On the first entry, with a count of zero, neither registration nor a sale
// is shown.
TEST(LobbyRules, OneEntryPromptInItsOrder) {
    struct Case {
        const char* name;
        EntryFacts facts;
        EntryPrompt prompt;
    };
    // isClose, playCount, lobbyEntries, food, reviewFinish, registered
    const Case cases[] = {
        {"a brand-new player", {true, 0, 0, 0, false, false}, EntryPrompt::Training},
        {"a lost connection wins over everything",
         {false, 0, 0, 0, false, false},
         EntryPrompt::Disconnected},
        {"new player with coins", {true, 0, 0, 10, false, false}, EntryPrompt::None},
        {"new player's second entry", {true, 0, 1, 0, false, false}, EntryPrompt::SaleOrAd},
        {"six plays, never asked, first entry",
         {true, 6, 0, 50, false, false},
         EntryPrompt::Review},
        {"review beats the registration", {true, 9, 3, 50, false, false}, EntryPrompt::Review},
        {"five plays", {true, 5, 3, 50, false, false}, EntryPrompt::SaleOrAd},
        {"nine plays, unregistered", {true, 9, 3, 50, true, false}, EntryPrompt::Register},
        {"nineteen plays, unregistered", {true, 19, 3, 50, true, false}, EntryPrompt::Register},
        {"nine plays, registered", {true, 9, 3, 50, true, true}, EntryPrompt::SaleOrAd},
        {"ten plays", {true, 10, 3, 50, true, false}, EntryPrompt::SaleOrAd},
        {"nine plays on the first entry", {true, 9, 0, 50, true, false}, EntryPrompt::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lobbyrules::ChooseEntryPrompt(c.facts), c.prompt);
    }
}

// Both limits are tested at their edge: one entry is too few and two are enough, while 500 s is
// still too early and 501 s is due. A clock set back gives a negative gap, which must not count as
// a long one.
TEST(LobbyRules, InterstitialNeedsTwoEntriesAndFiveHundredSeconds) {
    struct Case {
        const char* name;
        bool sale;
        bool removeAD;
        int entries;
        int64_t now;
        bool due;
    };
    const int64_t last = 10'000;
    const Case cases[] = {
        {"due", false, false, 2, last + 501, true},
        {"one entry since", false, false, 1, last + 10'000, false},
        {"exactly 500 s", false, false, 5, last + 500, false},
        {"a sale offer started", true, false, 5, last + 10'000, false},
        {"ads removed", false, true, 5, last + 10'000, false},
        {"clock set back", false, false, 5, last - 1'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lobbyrules::InterstitialDue(c.sale, c.removeAD, c.entries, c.now, last), c.due);
    }
}

TEST(LobbyRules, MatchSceneAndSearchesByMode) {
    struct Case {
        PLAY_MODE mode;
        std::string scene;
        bool room;
        int retries;
    };
    const Case cases[] = {
        {PLAY_MODE::TRAINING, "TrainingScene", false, 0},
        {PLAY_MODE::TEAM_POINT, "TeamPlayScene", true, 4},  // five searches in all
        {PLAY_MODE::DEFAULT, "PlayScene", true, 0},
        {PLAY_MODE::AI, "PlayScene", true, 0},
        {PLAY_MODE::TIMELIMIT, "PlayScene", true, 0},
        {PLAY_MODE::CUSTOM_DEFAULT, "PlayScene", true, 0},
    };
    for (const Case& c : cases) {
        // Several modes share a scene, so the mode's number is added to tell the rows apart.
        SCOPED_TRACE(c.scene + std::to_string(static_cast<int>(c.mode)));
        lobbyrules::MatchStart s = lobbyrules::MatchStartFor(c.mode);
        EXPECT_EQ(s.scene, c.scene);
        EXPECT_EQ(s.room, c.room);
        EXPECT_EQ(s.retries, c.retries);
    }
}

}  // namespace
