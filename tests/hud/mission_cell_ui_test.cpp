/*
 * Checks the mission display together with the match's mission behind it, from a restored or drawn
 * mission through progress to payment and the next draw. Small tables replace the game's data, so
 * texts, targets and rewards are known exactly. Progress reaches the mission either through the
 * cell or through MatchMission::Current(), and both act on the same state. Reaching the target
 * pays coins into PlayManager and leaves no mission until the cell's frames have run the wait. The
 * roster decides whether a new mission is the top player's or a random one.
 */
#include "hud/mission_cell_ui.h"

#include <gtest/gtest.h>

#include "foundation/data/data_manager.h"
#include "hud/ingame_ui.h"
#include "match/play_manager.h"
#include "profile/weapon_manager.h"
#include "tests/foundation/data/design_fixture.h"
#include "tests/match/match_fakes.h"

namespace {

using matchtest::FakeCharacter;
using matchtest::FakeRoster;

// Three missions share the rate 10, and kill_top has rate 0; random draws are expected never to
// give it. The targets are small, so that one report can reach or overshoot them.
constexpr const char* kMissions = R"(<root>
  <m id="1" name="kill_count" value="3" reward="100" rate="10"/>
  <m id="2" name="move" value="500" reward="50" rate="10"/>
  <m id="5" name="kill_weapon" value="2" reward="70" rate="10" weapon="SR"/>
  <m id="27" name="kill_top" value="1" reward="300" rate="0"/>
</root>)";

// In the texts [a] takes the mission's value and [b] its target, either a weapon class name or the
// top player's nickname. The string ids are built from the mission name, and from the weapon class
// in lower case.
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
    // Builds the display by hand instead of loading a prefab, so every field the cell draws into
    // must be assigned here. The tables are written before DataManager loads them. EXPECT is used
    // because the fatal ASSERT macros cannot be used in a constructor.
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
        // Only the local player is set; a test that needs a rival on top assigns roster.top
        // itself.
        roster.local = local;
    }

    // Members are built in this order and destroyed in reverse, so the engine harness is up before
    // the roster and outlives it.
    testsupport::EngineHarness h;
    FakeRoster roster;
    IngameUI* ui = nullptr;
    MissionCellUI* cell = nullptr;
    FakeCharacter* local = nullptr;
};

TEST_F(MissionCell, ShowsTheTaskItsRewardAndItsProgress) {
    const MissionData* move = DataManager::GetMissionData(2);
    // The text drops the fraction, 12.7 becoming 12m, while the bar keeps it: 12.7 / 500 is about
    // 0.025.
    cell->ResetMissionData(move, 12.7f);
    EXPECT_EQ(cell->GetMission(), move);
    EXPECT_EQ(cell->_info->text(), "Walk 500 m");
    EXPECT_EQ(cell->_reward->text(), "50");
    EXPECT_EQ(cell->_current->text(), "12m");
    EXPECT_FLOAT_EQ(cell->_progress->fillAmount(), 12.7f / 500.0f);
    EXPECT_TRUE(cell->_on->activeSelf());
    EXPECT_FALSE(cell->_off->activeSelf());

    // The weapon SR is looked up as weapon_type_sr and fills [b]. Counts of kills have no unit,
    // unlike the metres above.
    cell->ResetMissionData(DataManager::GetMissionData(5), 1.0f);
    EXPECT_EQ(cell->_info->text(), "Kill 2 with Sniper");
    EXPECT_EQ(cell->_current->text(), "1");
}

TEST_F(MissionCell, ShowsACompletionAndTheNextMissionItsClockDraws) {
    const MissionData* kill = DataManager::GetMissionData(1);
    // A value of 5 against a target of 3 completes the mission inside this very call, so the coins
    // are there before any frame runs.
    cell->ResetMissionData(kill, 5.0f);
    EXPECT_EQ(PlayManager::GetFood(), 100);
    EXPECT_TRUE(cell->_off->activeSelf());
    EXPECT_FALSE(cell->_on->activeSelf());
    EXPECT_EQ(cell->_reward->text(), "100");
    // The cell runs the mission's clock: a new mission a second later.
    ASSERT_TRUE(h.StepUntil([&] { return cell->GetMission() != nullptr; }, 120));
    // 120 frames allow two seconds for a one-second wait. The mission just finished must not come
    // straight back.
    EXPECT_NE(cell->GetMission(), kill);
    EXPECT_TRUE(cell->_on->activeSelf());
    // The draw is random, so the expected text depends on the result: a walking mission starts at
    // 0m, the others at 0.
    EXPECT_EQ(cell->_current->text(), cell->GetMission()->_type == MISSION_TYPE::MOVE ? "0m" : "0");
    // Starting the next mission must not pay the finished one a second time.
    EXPECT_EQ(PlayManager::GetFood(), 100);
}

TEST_F(MissionCell, AMissionRestoredWithoutTheCellShowsOnItsNextFrame) {
    auto* top = engine::GameObject::Create("Other")->AddComponent<FakeCharacter>();
    top->nickname = "RIVAL_7";
    roster.top = top;
    // The rejoin snapshot restores into the match's mission, not the display.
    MatchMission::Current().ResetMissionData(DataManager::GetMissionData(27), 0.0f);
    // Nothing tells the cell about the restore. It finds the changed mission in its own frame, so
    // the texts are right only after this step.
    h.Step();
    EXPECT_EQ(cell->_info->text(), "Kill RIVAL_7");
    EXPECT_EQ(cell->_reward->text(), "300");
    EXPECT_EQ(cell->_current->text(), "0");
}

TEST_F(MissionCell, TheDisplayGoesWithItsScene) {
    // The lookups are static and could outlive the scene. After the object is destroyed they must
    // return null, not a pointer to a dead display.
    engine::Destroy(ui->gameObject());
    h.Step();
    EXPECT_EQ(IngameUI::GetMissionUI(), nullptr);
    EXPECT_EQ(IngameUI::GetLeftTopUI(), nullptr);
    EXPECT_EQ(IngameUI::GetMineUI(), nullptr);
}

TEST_F(MissionCell, AnOvershootPaysOnceAndLaterReportsWaitForTheNextMission) {
    const MissionData* kill = DataManager::GetMissionData(1);  // 3 players, 100 coins
    cell->ResetMissionData(kill, 0.0f);
    MatchMission::Current().AddValue(MISSION_TYPE::ZOMBIE, 4);  // another kind: nothing
    EXPECT_EQ(cell->GetValue(), 0.0f);
    // Five kills against three still pay 100 once, and the mission is gone as soon as the call
    // returns.
    MatchMission::Current().AddValue(MISSION_TYPE::KILL_COUNT, 5);
    EXPECT_EQ(PlayManager::GetFood(), 100);
    EXPECT_EQ(cell->GetMission(), nullptr);
    // 30 frames are half a second, inside the one-second wait, so no new mission can take these
    // reports. Paying for them would push the coins past 100.
    for (int i = 0; i < 30; ++i) {
        MatchMission::Current().AddValue(MISSION_TYPE::KILL_COUNT, 5);
        h.Step();
    }
    EXPECT_EQ(PlayManager::GetFood(), 100);
}

TEST_F(MissionCell, AWeaponMissionCountsKillsWithTheMountedWeaponsClass) {
    cell->ResetMissionData(DataManager::GetMissionData(5), 0.0f);  // 2 with a sniper
    // The kill is reported with the right class, but the report alone is not enough: the mission's
    // weapon must be mounted as well.
    MatchMission::Current().AddWeaponValue(WEAPON_DETAIL::SR, 1);
    EXPECT_EQ(cell->GetValue(), 0.0f);  // no sniper mounted
    WeaponManager::Initialize();
    WeaponManager::MountBase(WEAPON_DETAIL::SR);
    // Now the sniper is mounted but the kill came from an AR. Both conditions have to hold, as
    // they do in the next report.
    MatchMission::Current().AddWeaponValue(WEAPON_DETAIL::AR, 1);
    EXPECT_EQ(cell->GetValue(), 0.0f);
    MatchMission::Current().AddWeaponValue(WEAPON_DETAIL::SR, 1);
    EXPECT_EQ(cell->GetValue(), 1.0f);
    MatchMission::Current().AddValue(MISSION_TYPE::KILL_COUNT, 1);  // not its kind
    EXPECT_EQ(cell->GetValue(), 1.0f);
}

TEST_F(MissionCell, ATopPlayerElsewhereMakesEveryMissionHisAndRandomOnesNeverRepeat) {
    auto* top = engine::GameObject::Create("Other")->AddComponent<FakeCharacter>();
    top->nickname = "RIVAL_7";
    roster.top = top;
    for (int i = 0; i < 3; ++i) {
        // While somebody else is on top, the same mission may follow itself; the rule against
        // repeats holds only for random draws.
        cell->Initialize();
        ASSERT_NE(cell->GetMission(), nullptr);
        EXPECT_EQ(cell->GetMission()->_id, MissionCellUI::KILL_TOP_MISSION_ID);
        // The target is 1, so this finishes the mission and the next Initialize starts without
        // one.
        cell->SetValue(1.0f);
    }
    // The local player on top: drawn at random, never the same twice running.
    roster.top = local;
    // Null makes the first comparison pass. Three missions can be drawn at equal rates, so
    // independent draws would repeat about one time in three, and 40 rounds would almost surely
    // show it.
    const MissionData* last = nullptr;
    for (int i = 0; i < 40; ++i) {
        cell->Initialize();
        const MissionData* m = cell->GetMission();
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m, last);
        EXPECT_NE(m->_type, MISSION_TYPE::KILL_TOP);
        last = m;
        // Setting the value to the mission's own target ends it, whatever was drawn, before the
        // next round.
        cell->SetValue(static_cast<float>(m->_value));
    }
}

}  // namespace
