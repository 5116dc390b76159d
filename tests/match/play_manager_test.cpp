#include "match/play_manager.h"

#include <gtest/gtest.h>

#include "foundation/data/data_manager.h"
#include "platform/core/game_object.h"
#include "tests/foundation/data/design_fixture.h"

namespace {

TEST(PlayManager, ModeDefaultsAndIsLogged) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::DEFAULT);  // no instance yet
    PlayManager::Initialize();
    PlayManager::Initialize();
    EXPECT_EQ(engine::FindObjectsOfType<PlayManager>().size(), 1u);
    EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::DEFAULT);
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::TEAM_POINT);
    EXPECT_TRUE(log.Contains("TEAM_POINT"));
    PlayManager::SetMode(PLAY_MODE::NULL_);
    EXPECT_TRUE(log.Contains("NULL"));
}

TEST(PlayManager, TheDesignDataFollowsTheChosenMode) {
    testsupport::EngineHarness h;
    designtest::WriteTables(
        h, {{"etc", designtest::EtcWith(R"(<etc name="player_kill_point" val_1="10"/>)")}});
    ASSERT_TRUE(DataManager::Initialize());
    PlayManager::Initialize();
    EXPECT_EQ(DataManager::GetPlayerKillPoint(), 10);
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    EXPECT_EQ(DataManager::GetPlayerKillPoint(), 100);  // "team_player_kill_point"
}

}  // namespace
