/*
 * Checks the static interface of TeamManager: the mapping from team numbers to teams, colours and
 * names, the scores with their win and draw rules, the reset of match state, and the behaviour
 * outside a room. Number 1 is blue and 2 is red, and the score calls accept either the number or
 * the enum. State lives in a manager object made by Initialize, and that object clears the scores
 * on its first frame, so scores set before the first step are lost with it.
 */
#include "match/team_manager.h"

#include <gtest/gtest.h>

#include "match/play_manager.h"
#include "tests/match/match_fakes.h"
#include "tests/support/engine_harness.h"

namespace {

constexpr const char* kStrings = R"(<root>
  <string id="blue_team" kr="b" jp="b" cn="b" tw="b" en="Blue"/>
  <string id="red_team" kr="r" jp="r" cn="r" tw="r" en="Red"/>
</root>)";

TEST(TeamManager, TeamNumbersColoursAndNames) {
    testsupport::EngineHarness h;
    h.WriteData("Data/string.xml", kStrings);
    struct Row {
        int number;
        TEAM_TYPE team;
        glm::vec4 color;
        const char* name;
    };
    // Numbers outside 1 and 2, on either side, must behave like 0: no team, the neutral colour and
    // no name.
    for (Row r : {Row{0, TEAM_TYPE::NONE, TeamManager::NONE_TEAM_COLOR, ""},
                  Row{1, TEAM_TYPE::BLUE_TEAM, TeamManager::BLUE_TEAM_COLOR, "Blue"},
                  Row{2, TEAM_TYPE::RED_TEAM, TeamManager::RED_TEAM_COLOR, "Red"},
                  Row{3, TEAM_TYPE::NONE, TeamManager::NONE_TEAM_COLOR, ""},
                  Row{-1, TEAM_TYPE::NONE, TeamManager::NONE_TEAM_COLOR, ""}}) {
        SCOPED_TRACE(r.number);
        EXPECT_EQ(TeamManager::GetTeam(r.number), r.team);
        EXPECT_EQ(TeamManager::GetTeamColor(r.number), r.color);
        EXPECT_EQ(TeamManager::GetTeamName(r.number), r.name);
    }
    // Pins the colour values themselves, since the rows above compare the constants only with what
    // the lookup returns.
    EXPECT_EQ(TeamManager::RED_TEAM_COLOR, glm::vec4(1.0f, 0.2078f, 0.0f, 1.0f));
    EXPECT_EQ(TeamManager::BLUE_TEAM_COLOR, glm::vec4(0.0f, 0.8235f, 1.0f, 1.0f));

    // The local player's colour, none without him.
    matchtest::FakeRoster roster;
    EXPECT_EQ(TeamManager::GetTeamColor(), TeamManager::NONE_TEAM_COLOR);
    auto* me = engine::GameObject::Create("Player")->AddComponent<matchtest::FakeCharacter>();
    me->teamNumber = 2;
    roster.local = me;
    EXPECT_EQ(TeamManager::GetTeamColor(), TeamManager::RED_TEAM_COLOR);
}

TEST(TeamManager, ScoresWinsAndDraws) {
    testsupport::EngineHarness h;
    TeamManager::Initialize();
    // The second call must find the manager made by the first and add no other, or the scores
    // could be split between two objects.
    TeamManager::Initialize();
    EXPECT_EQ(engine::FindObjectsOfType<TeamManager>().size(), 1u);
    EXPECT_EQ(TeamManager::GetTeamScore(TEAM_TYPE::RED_TEAM), 0);  // missing counts 0
    TeamManager::AddTeamScore(TEAM_TYPE::RED_TEAM, 300);
    // Number 2 names the same red score as the enum, so 300 + 4700 = 5000 draws level with blue.
    // On equal scores neither team wins.
    TeamManager::AddTeamScore(2, 4700);
    TeamManager::SetTeamScore(TEAM_TYPE::BLUE_TEAM, 5000);
    EXPECT_TRUE(TeamManager::IsDraw());
    EXPECT_FALSE(TeamManager::IsWin(TEAM_TYPE::RED_TEAM));
    EXPECT_FALSE(TeamManager::IsWin(TEAM_TYPE::BLUE_TEAM));
    // Blue now leads by 5010 to 5000, and the 20 points for red further down turn that into 5020
    // to 5010.
    TeamManager::AddTeamScore(TEAM_TYPE::BLUE_TEAM, 10);
    EXPECT_TRUE(TeamManager::IsWin(1));
    EXPECT_FALSE(TeamManager::IsWin(2));
    // Number 0 is no team and cannot win, even while the scores differ.
    EXPECT_FALSE(TeamManager::IsWin(0));
    TeamManager::AddTeamScore(TEAM_TYPE::RED_TEAM, 20);
    EXPECT_TRUE(TeamManager::IsWin(TEAM_TYPE::RED_TEAM));
    EXPECT_FALSE(TeamManager::IsWin(TEAM_TYPE::NONE));

    // The manager's first frame starts both scores at 0.
    h.Step();
    EXPECT_EQ(TeamManager::GetTeamScore(TEAM_TYPE::RED_TEAM), 0);
    EXPECT_EQ(TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM), 0);
}

// The reset reaches into PlayManager too, for the room name and the rejoin flag, so both managers
// are set up first. Each value is moved off its default beforehand; otherwise the checks after the
// reset would pass without it.
TEST(TeamManager, ResetInfoClearsTheModeAndTheRejoin) {
    testsupport::EngineHarness h;
    PlayManager::Initialize();
    TeamManager::Initialize();
    PlayManager::SetRoomName("room-9");
    PlayManager::SetRejoin(true);
    TeamManager::SetTeam(2);
    TeamManager::SetStart(true);
    TeamManager::SetIsEnd(true);
    TeamManager::SetTeamScore(TEAM_TYPE::BLUE_TEAM, 40);
    // Saves an entry under the negative id -2, as bots have. After the reset the lookup must
    // return null, so data saved in one match cannot be found in the next.
    TeamManager::SavePlayer(-2, "Bot", 0, 0, 0, 0, 0, 1, std::nullopt);
    TeamManager::ResetInfo();
    EXPECT_EQ(PlayManager::GetRoomName(), "");
    EXPECT_FALSE(PlayManager::GetRejoin());
    EXPECT_EQ(TeamManager::GetTeam(), 0);
    EXPECT_FALSE(TeamManager::GetStart());
    EXPECT_FALSE(TeamManager::IsEnd());
    EXPECT_EQ(TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM), 0);
    EXPECT_EQ(TeamManager::HasPlayerData(-2), nullptr);
}

TEST(TeamManager, WithoutARoomTheTimelineDoesNothing) {
    testsupport::EngineHarness h;
    PlayManager::Initialize();
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    TeamManager::Initialize();
    matchtest::FakeRoster roster;
    int bots = 0;
    // Counts requests for a bot through the roster's hook. The mode is the two-team one, so the
    // absence of a room is what must keep Ready from asking.
    roster.createTeamBot = [&] { ++bots; };
    for (int i = 0; i < 10; ++i) TeamManager::Ready();
    EXPECT_EQ(bots, 0);
    EXPECT_FALSE(TeamManager::GetStart());
    // Without a room the deal alternates.
    EXPECT_EQ(TeamManager::GetDealtTeam(0), 1);
    // Even places go to team 1 and odd ones to team 2, so place 3 is red and place 4 is blue
    // again.
    EXPECT_EQ(TeamManager::GetDealtTeam(3), 2);
    EXPECT_EQ(TeamManager::GetDealtTeam(4), 1);
}

}  // namespace
