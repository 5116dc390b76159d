#include "hud/mission_cell_ui.h"

#include <gtest/gtest.h>

#include "foundation/data/data_manager.h"
#include "hud/ingame_ui.h"
#include "match/match_displays.h"
#include "match/play_manager.h"
#include "tests/foundation/data/design_fixture.h"
#include "tests/match/match_fakes.h"

namespace {

using matchtest::FakeCharacter;
using matchtest::FakeRoster;

constexpr const char* kMissions = R"(<root>
  <m id="1" name="kill_count" value="3" reward="100" rate="10"/>
  <m id="2" name="move" value="500" reward="50" rate="10"/>
  <m id="5" name="kill_weapon" value="2" reward="70" rate="10" weapon="SR"/>
  <m id="27" name="kill_top" value="1" reward="300" rate="0"/>
</root>)";

constexpr const char* kStrings = R"(<root>
  <string id="mission_kill_count" kr="k" jp="k" cn="k" tw="k" en="Kill [a] players"/>
  <string id="mission_move" kr="m" jp="m" cn="m" tw="m" en="Walk [a] m"/>
  <string id="mission_kill_weapon" kr="w" jp="w" cn="w" tw="w" en="Kill [a] with [b]"/>
  <string id="mission_kill_top" kr="t" jp="t" cn="t" tw="t" en="Kill [b]"/>
  <string id="weapon_type_sr" kr="s" jp="s" cn="s" tw="s" en="Sniper"/>
</root>)";

// A human display with its mission cell, as the play scene has it.
class MissionCell : public ::testing::Test {
protected:
    MissionCell() {
        designtest::WriteTables(h, {{"mission", kMissions}});
        h.WriteData("Data/string.xml", kStrings);
        EXPECT_TRUE(DataManager::Initialize());
        PlayManager::Initialize();
        PlayManager::SetMode(PLAY_MODE::DEFAULT);
        auto* hud = engine::GameObject::Create("IngameUI");
        ui = hud->AddComponent<IngameUI>();
        auto* cellObject = engine::GameObject::Create("MissionCellUI", hud->transform());
        cell = cellObject->AddComponent<MissionCellUI>();
        cell->_info = engine::GameObject::Create("Info", cellObject->transform())
                          ->AddComponent<engine::Text>();
        cell->_reward = engine::GameObject::Create("Reward", cellObject->transform())
                            ->AddComponent<engine::Text>();
        cell->_current = engine::GameObject::Create("Current", cellObject->transform())
                             ->AddComponent<engine::Text>();
        cell->_progress = engine::GameObject::Create("Progress", cellObject->transform())
                              ->AddComponent<engine::Image>();
        cell->_on = engine::GameObject::Create("On", cellObject->transform());
        cell->_off = engine::GameObject::Create("Off", cellObject->transform());
        ui->_missionUI = cell;
        local = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
        roster.local = local;
    }

    testsupport::EngineHarness h;
    FakeRoster roster;
    IngameUI* ui = nullptr;
    MissionCellUI* cell = nullptr;
    FakeCharacter* local = nullptr;
};

TEST_F(MissionCell, TheSnapshotReadsAndRestoresThroughTheDisplay) {
    const MissionData* move = DataManager::GetMissionData(2);
    EXPECT_FALSE(MatchDisplays::ReadMission()->mission);  // an empty cell

    MatchDisplays::RestoreMission(move, 12.7f);
    EXPECT_EQ(cell->GetMission(), move);
    EXPECT_EQ(cell->_info->text(), "Walk 500 m");
    EXPECT_EQ(cell->_reward->text(), "50");
    EXPECT_EQ(cell->_current->text(), "12m");
    EXPECT_FLOAT_EQ(cell->_progress->fillAmount(), 12.7f / 500.0f);
    EXPECT_EQ(cell->GetStatus(), MissionCellUI::MISSION_STATUS::IN);
    std::optional<MissionProgress> read = MatchDisplays::ReadMission();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mission, move);
    EXPECT_FLOAT_EQ(read->value, 12.7f);

    // No saved mission (it was completed before the loss): the cell keeps its own.
    MatchDisplays::RestoreMission(nullptr, 3.0f);
    EXPECT_EQ(cell->GetMission(), move);
}

TEST_F(MissionCell, ARestoredProgressAtTheTargetPaysOnceAndTheNextMissionFollows) {
    const MissionData* kill = DataManager::GetMissionData(1);
    cell->ResetMissionData(kill, 5.0f);
    EXPECT_EQ(PlayManager::GetFood(), 100);
    EXPECT_EQ(cell->GetMission(), nullptr);
    EXPECT_TRUE(cell->_off->activeSelf());
    EXPECT_FALSE(cell->_on->activeSelf());
    // The panel goes on: a new mission is drawn a second later.
    ASSERT_TRUE(h.StepUntil([&] { return cell->GetMission() != nullptr; }, 120));
    EXPECT_NE(cell->GetMission(), kill);
    EXPECT_EQ(PlayManager::GetFood(), 100);
}

TEST_F(MissionCell, AWeaponMissionNamesItsClass) {
    cell->ResetMissionData(DataManager::GetMissionData(5), 1.0f);
    EXPECT_EQ(cell->_info->text(), "Kill 2 with Sniper");
    EXPECT_EQ(cell->_current->text(), "1");
}

TEST_F(MissionCell, ARestoredTopPlayerMissionTargetsTheTopPlayerNow) {
    const MissionData* killTop = DataManager::GetMissionData(27);
    auto* top = engine::GameObject::Create("Other")->AddComponent<FakeCharacter>();
    top->nickname = "RIVAL_7";
    roster.top = top;
    cell->ResetMissionData(killTop, 0.0f);
    EXPECT_EQ(cell->GetMission(), killTop);
    EXPECT_EQ(cell->_info->text(), "Kill RIVAL_7");

    // The target dies by someone else's hand: abandoned without reward.
    top->status = UNIT_STATUS::DIE;
    h.Step();
    EXPECT_EQ(cell->GetStatus(), MissionCellUI::MISSION_STATUS::OUT);
    EXPECT_EQ(PlayManager::GetFood(), 0);

    // After a rejoin with nobody on top (or the local player himself), a
    // fresh mission is drawn instead.
    roster.top = local;
    cell->ResetMissionData(killTop, 0.0f);
    ASSERT_NE(cell->GetMission(), nullptr);
    EXPECT_NE(cell->GetMission()->_type, MISSION_TYPE::KILL_TOP);
}

TEST_F(MissionCell, NoMissionWithoutMissionsOrWithoutADisplay) {
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    cell->Initialize();
    EXPECT_EQ(cell->GetMission(), nullptr);
    engine::Destroy(ui->gameObject());
    h.Step();
    EXPECT_EQ(IngameUI::GetMissionUI(), nullptr);
    EXPECT_EQ(IngameUI::GetLeftTopUI(), nullptr);
    EXPECT_EQ(IngameUI::GetMineUI(), nullptr);
    EXPECT_FALSE(MatchDisplays::ReadMission());
}

}  // namespace
