/*
 * Checks the team panels against a running engine harness, with the widgets built by hand instead
 * of loaded from a template. The score panel is never called directly: the test changes scores in
 * the team manager and reads the labels and bars. The waiting panel is sorted on request from a
 * fake roster, and the last test reaches the top left panel through a static call.
 */
#include <gtest/gtest.h>

#include "hud/ingame_ui.h"
#include "hud/team_score_ui.h"
#include "hud/team_wait_ui.h"
#include "match/team_manager.h"
#include "platform/core/transform.h"
#include "tests/match/match_fakes.h"
#include "tests/support/engine_harness.h"

namespace {

using matchtest::FakeCharacter;
using matchtest::FakeRoster;

TEST(TeamScorePanel, ScoresAndBarsFollowEveryChange) {
    testsupport::EngineHarness h;
    TeamManager::Initialize();
    auto* panel = engine::GameObject::Create("TeamScoreUI");
    auto* ui = panel->AddComponent<TeamScoreUI>();
    ui->_redTeamPoint =
        engine::GameObject::Create("Red", panel->transform())->AddComponent<engine::Text>();
    ui->_blueTeamPoint =
        engine::GameObject::Create("Blue", panel->transform())->AddComponent<engine::Text>();
    ui->_redTeamPointProgress = engine::GameObject::Create("RedBar", panel->transform());
    ui->_blueTeamPointProgress = engine::GameObject::Create("BlueBar", panel->transform());

    // A bar is full at 10000 points, so 12000 is held at a scale of 1 while the label still shows
    // the whole number. For the other team, 2500 / 10000 gives 0.25.
    TeamManager::AddTeamScore(TEAM_TYPE::RED_TEAM, 12000);
    EXPECT_EQ(ui->_redTeamPoint->text(), "12000");
    EXPECT_EQ(ui->_redTeamPointProgress->transform()->localScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(ui->_blueTeamPoint->text(), "0");
    EXPECT_EQ(ui->_blueTeamPointProgress->transform()->localScale(), glm::vec3(0, 1, 1));
    TeamManager::SetTeamScore(TEAM_TYPE::BLUE_TEAM, 2500);
    EXPECT_EQ(ui->_blueTeamPoint->text(), "2500");
    EXPECT_FLOAT_EQ(ui->_blueTeamPointProgress->transform()->localScale().x, 0.25f);
}

TEST(TeamWaitPanel, ListsTheTeamsTheDealWillMake) {
    testsupport::EngineHarness h;
    FakeRoster roster;
    auto* panel = engine::GameObject::Create("TeamWaitUI");
    auto* ui = panel->AddComponent<TeamWaitUI>();
    // Two rows for each team, fewer than the blue side will need, so that the overflow is tested
    // too.
    for (int i = 0; i < 2; ++i) {
        ui->_blueTeam.push_back(
            engine::GameObject::Create("B", panel->transform())->AddComponent<engine::Text>());
        ui->_redTeam.push_back(
            engine::GameObject::Create("R", panel->transform())->AddComponent<engine::Text>());
    }
    ui->_blueTeamCount =
        engine::GameObject::Create("BC", panel->transform())->AddComponent<engine::Text>();
    ui->_redTeamCount =
        engine::GameObject::Create("RC", panel->transform())->AddComponent<engine::Text>();
    std::vector<FakeCharacter*> members;
    // The order of adding matters, because the players are dealt to the teams in turn.
    for (const char* name : {"ann", "bob", "cy", "dee", "eve"}) {
        auto* c = engine::GameObject::Create(name)->AddComponent<FakeCharacter>();
        c->nickname = name;
        roster.Add(c);
        members.push_back(c);
    }
    roster.local = members[1];
    // Her turn is still used up: were she skipped before the deal, eve would be fourth and land in
    // red.
    members[3]->destroying = true;  // going: neither listed nor labelled

    ui->TeamSort();
    // Alternating without "friend_sort": blue ann, cy, eve; red bob (dee is going).
    // Blue has two rows, so eve is not listed, but still labelled for blue.
    EXPECT_EQ(ui->_blueTeam[0]->text(), "ann");
    EXPECT_EQ(ui->_blueTeam[1]->text(), "cy");
    EXPECT_EQ(ui->_redTeam[0]->text(), "bob");
    EXPECT_EQ(ui->_redTeam[0]->color(), TeamWaitUI::MY_COLOR);
    EXPECT_EQ(ui->_blueTeam[0]->color(), TeamWaitUI::OTHERS_COLOR);
    EXPECT_EQ(ui->_redTeam[1]->text(), "");
    // The count is of the rows filled, so it reads 2 although three players belong to blue.
    EXPECT_EQ(ui->_blueTeamCount->text(), "2");
    EXPECT_EQ(ui->_redTeamCount->text(), "1");
    // A player without a row is still labelled, and exactly once.
    EXPECT_EQ(members[4]->nicknameUI, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(members[4]->shadows, std::vector<int>{1});
    EXPECT_TRUE(members[3]->nicknameUI.empty());
}

TEST(IngamePanels, TheTopLeftPanelIsReachedThroughTheDisplay) {
    testsupport::EngineHarness h;
    // Null before a display exists, so callers have to check for it.
    EXPECT_EQ(IngameUI::GetLeftTopUI(), nullptr);
    auto* hud = engine::GameObject::Create("IngameUI");
    auto* ui = hud->AddComponent<IngameUI>();
    ui->_leftTop = engine::GameObject::Create("LeftTop", hud->transform());
    EXPECT_EQ(IngameUI::GetLeftTopUI(), ui->_leftTop.get());
}

}  // namespace
