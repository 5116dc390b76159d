#include "match/match_mission.h"

#include <gtest/gtest.h>

#include "foundation/data/data_manager.h"
#include "match/play_manager.h"
#include "tests/foundation/data/design_fixture.h"
#include "tests/match/match_fakes.h"

namespace {

using matchtest::FakeCharacter;
using matchtest::FakeRoster;

constexpr const char* kMissions = R"(<root>
  <m id="1" name="kill_count" value="3" reward="100" rate="10"/>
  <m id="2" name="move" value="500" reward="50" rate="10"/>
  <m id="27" name="kill_top" value="1" reward="300" rate="0"/>
</root>)";

// The match's mission with no display at all: tests tick it themselves.
class Mission : public ::testing::Test {
protected:
    Mission() {
        designtest::WriteTables(h, {{"mission", kMissions}});
        EXPECT_TRUE(DataManager::Initialize());
        PlayManager::Initialize();
        PlayManager::SetMode(PLAY_MODE::DEFAULT);
        local = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
        roster.local = local;
    }
    // Quarter-second frames until cond holds; false after a limit.
    bool TickUntil(const std::function<bool()>& cond, int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            m().Update(0.25f);
            if (cond()) return true;
        }
        return false;
    }
    static MatchMission& m() { return MatchMission::Current(); }

    testsupport::EngineHarness h;
    FakeRoster roster;
    FakeCharacter* local = nullptr;
};

TEST_F(Mission, ProgressAtTheTargetPaysOnceAndTheNextMissionFollowsASecondLater) {
    const MissionData* kill = DataManager::GetMissionData(1);
    m().ResetMissionData(kill, 2.0f);
    EXPECT_EQ(m().GetMission(), kill);
    EXPECT_FALSE(m().IsFinished());
    m().SetValue(3.9f);  // the whole part counts
    EXPECT_EQ(PlayManager::GetFood(), 100);
    EXPECT_EQ(m().GetMission(), nullptr);
    EXPECT_EQ(m().GetLastMission(), kill);
    EXPECT_EQ(m().GetStatus(), MatchMission::MISSION_STATUS::OUT);
    m().SetValue(9.0f);  // nothing left to pay
    EXPECT_EQ(PlayManager::GetFood(), 100);

    int frames = 0;
    ASSERT_TRUE(TickUntil([&] {
        ++frames;
        return m().GetMission() != nullptr;
    }));
    EXPECT_EQ(frames, 4);
    EXPECT_NE(m().GetMission(), kill);  // never the same one twice running
    EXPECT_EQ(m().GetStatus(), MatchMission::MISSION_STATUS::IN);
    EXPECT_EQ(PlayManager::GetFood(), 100);
}

TEST_F(Mission, ATopPlayerMissionHuntsWhoeverIsOnTopNow) {
    const MissionData* killTop = DataManager::GetMissionData(27);
    auto* top = engine::GameObject::Create("Other")->AddComponent<FakeCharacter>();
    roster.top = top;
    m().ResetMissionData(killTop, 0.0f);
    EXPECT_EQ(m().GetMission(), killTop);
    EXPECT_EQ(m().GetTarget(), top);

    // The target dies by someone else's hand: abandoned without reward, but
    // a kill credited within the second still pays.
    top->status = UNIT_STATUS::DIE;
    m().Update(0.1f);
    EXPECT_EQ(m().GetStatus(), MatchMission::MISSION_STATUS::OUT);
    EXPECT_EQ(PlayManager::GetFood(), 0);
    m().SetValue(1.0f);
    EXPECT_EQ(PlayManager::GetFood(), 300);

    // With nobody on top but the local player, a fresh mission instead.
    roster.top = local;
    m().ResetMissionData(killTop, 0.0f);
    ASSERT_NE(m().GetMission(), nullptr);
    EXPECT_NE(m().GetMission()->_type, MISSION_TYPE::KILL_TOP);
    EXPECT_EQ(m().GetTarget(), nullptr);

    // Someone else on top: a fresh draw is the top-player mission.
    roster.top = top;
    m().SetValue(1000.0f);
    ASSERT_TRUE(TickUntil([&] { return m().GetMission() != nullptr; }));
    EXPECT_EQ(m().GetMission(), killTop);
}

TEST_F(Mission, NothingToRestoreKeepsTheMissionAndModesWithoutMissionsDrawNone) {
    const MissionData* move = DataManager::GetMissionData(2);
    m().ResetMissionData(move, 12.0f);
    m().ResetMissionData(nullptr, 3.0f);  // completed before the loss
    EXPECT_EQ(m().GetMission(), move);
    EXPECT_EQ(m().GetValue(), 12.0f);

    // A new match starts without one; the two-team mode draws none.
    PlayManager::New();
    EXPECT_EQ(m().GetMission(), nullptr);
    EXPECT_EQ(m().GetLastMission(), nullptr);
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    m().Initialize();
    EXPECT_EQ(m().GetMission(), nullptr);
    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    PlayManager::SetPlayType(PLAY_TYPE::ZOMBIE);
    m().Initialize();
    EXPECT_EQ(m().GetMission(), nullptr);
}

}  // namespace

namespace {

TEST_F(Mission, ReportsCountOnlyTowardTheRunningMissionOfTheirKind) {
    const MissionData* kill = DataManager::GetMissionData(1);
    m().ResetMissionData(kill, 0.0f);
    m().AddValue(MISSION_TYPE::MOVE, 400.0f);
    m().AddValue(MISSION_TYPE::KILL_COUNT, 1.0f);
    m().AddValue(MISSION_TYPE::KILL_COUNT, 1.0f);
    EXPECT_EQ(m().GetValue(), 2.0f);
    m().AddWeaponValue(WEAPON_DETAIL::AR, 1.0f);  // not a weapon mission
    m().AddKillTop(local);                        // nor a top-player one
    EXPECT_EQ(m().GetValue(), 2.0f);
    m().AddValue(MISSION_TYPE::KILL_COUNT, 1.0f);
    EXPECT_EQ(PlayManager::GetFood(), 100);

    // A top-player mission is done by killing that very player.
    auto* top = engine::GameObject::Create("Other")->AddComponent<FakeCharacter>();
    auto* other = engine::GameObject::Create("Third")->AddComponent<FakeCharacter>();
    roster.top = top;
    m().ResetMissionData(DataManager::GetMissionData(27), 0.0f);
    m().AddKillTop(other);
    EXPECT_EQ(m().GetValue(), 0.0f);
    m().AddKillTop(top);
    EXPECT_EQ(PlayManager::GetFood(), 400);
}

// The draw ends however few records it can yield: with one, that one comes
// again; with only the top-player mission and nobody to hunt, none comes
// and the frames go on.
TEST(MissionDraw, EndsWithOneDrawableRecordOrOnlyTheTopPlayerMissionLeft) {
    struct Case {
        const char* what;
        const char* table;
        int next;  // the record drawn after the walk is done; 0: none
    };
    const Case cases[] = {
        {"one drawable record",
         R"(<root><m id="2" name="move" value="5" reward="50" rate="10"/>
                  <m id="27" name="kill_top" value="1" reward="300" rate="0"/></root>)",
         2},
        {"only the top-player mission drawable",
         R"(<root><m id="2" name="move" value="5" reward="50" rate="0"/>
                  <m id="27" name="kill_top" value="1" reward="300" rate="10"/></root>)",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::EngineHarness h;
        designtest::WriteTables(h, {{"mission", c.table}});
        ASSERT_TRUE(DataManager::Initialize());
        PlayManager::Initialize();
        PlayManager::SetMode(PLAY_MODE::DEFAULT);
        FakeRoster roster;
        roster.local = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
        MatchMission& m = MatchMission::Current();
        m.ResetMissionData(DataManager::GetMissionData(2), 0.0f);
        m.AddValue(MISSION_TYPE::MOVE, 5.0f);
        ASSERT_EQ(m.GetStatus(), MatchMission::MISSION_STATUS::OUT);
        for (int frame = 0; frame < 40 && !m.GetMission(); ++frame) m.Update(0.25f);
        if (c.next == 0) {
            EXPECT_EQ(m.GetMission(), nullptr);
        } else {
            ASSERT_NE(m.GetMission(), nullptr);
            EXPECT_EQ(m.GetMission()->_id, c.next);
            EXPECT_EQ(m.GetValue(), 0.0f);
        }
        EXPECT_EQ(PlayManager::GetFood(), 50);
    }
}

}  // namespace
