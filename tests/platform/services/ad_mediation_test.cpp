/*
 * Runs the ad client through loading, showing and closing, with each callback writing a line to
 * log so that a test can compare what happened and in which order. Loading and callbacks take
 * frames, so the tests step the harness until a state or a log line appears.
 */
#include "platform/services/ad_mediation.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/engine_harness.h"

namespace {

using services::AdMediation;

class Ads : public ::testing::Test {
protected:
    // Called by each test rather than in a SetUp, so that settings can be changed before Init.
    void StartClient() {
        services::AdEvents ev;
        ev.rewarded = [this](const std::string& p) { log.push_back("rewarded " + p); };
        ev.rewardedShowFailed = [this](const std::string&) { log.push_back("failed"); };
        ev.rewardedClosed = [this] { log.push_back("closed"); };
        ev.interstitialClosed = [this] { log.push_back("interstitial closed"); };
        ads.Init("key", ev);
    }
    testsupport::EngineHarness h;
    AdMediation& ads = AdMediation::Get();
    std::vector<std::string> log;
};

TEST_F(Ads, RewardedVideoBecomesAvailableThenRewardsItsPlacement) {
    StartClient();
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ASSERT_TRUE(h.StepUntil([&] { return ads.IsRewardedVideoAvailable(); }));
    ads.ShowRewardedVideo("ZombieFood");
    // Showing uses up the loaded video at once, before any callback has arrived.
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ASSERT_TRUE(h.StepUntil([&] { return !log.empty(); }));
    // The wait stops at the first step that logs anything, so both lines must come in that one
    // step, reward first.
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded ZombieFood", "closed"}));
    ads.ShowRewardedVideo("");  // not loaded again yet: nothing happens
    EXPECT_EQ(ads.rewardedShown(), 1);
}

TEST_F(Ads, FailuresAndEmptyFill) {
    ads.settings().showFails = true;
    ads.settings().interstitialFill = false;
    StartClient();
    ads.LoadInterstitial();
    ASSERT_TRUE(h.StepUntil([&] { return ads.IsRewardedVideoAvailable(); }));
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.ShowRewardedVideo("");
    // An empty placement is replaced by the default name.
    EXPECT_EQ(ads.lastPlacement(), "DefaultRewardedVideo");
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"failed"}));
}

TEST_F(Ads, InterstitialShowsOnceLoadedAndReportsItsClose) {
    StartClient();
    ads.ShowInterstitial();  // nothing loaded yet
    EXPECT_EQ(ads.interstitialsShown(), 0);
    ads.LoadInterstitial();
    ASSERT_TRUE(h.StepUntil([&] { return ads.IsInterstitialReady(); }));
    ads.ShowInterstitial();
    ASSERT_TRUE(h.StepUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"interstitial closed"}));
}

}  // namespace
