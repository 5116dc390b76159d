// Session tokens kept in memory: each lives its full lifetime however many are
// issued beside it, and ends exactly then.

#include "platform/backend/session_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace backendtest {
namespace {

using backend::SessionTokens;

TEST(SessionTokens, EachLivesItsLifetimeAmongThousandsAndEndsThen) {
    backend::ManualClock clock(1'700'000'000'000);
    backend::SeededRandom random(7);
    SessionTokens tokens(clock, random);

    const std::string first = tokens.Issue("player-first");
    // Sessions of other players issued over half a day, enough that the
    // expired ones are dropped many times over meanwhile.
    std::vector<std::pair<std::string, std::string>> later;
    for (int i = 0; i < 3000; ++i) {
        clock.Advance(SessionTokens::kLifetimeMs / 2 / 3000);
        std::string player = "player-" + std::to_string(i % 300);
        later.emplace_back(tokens.Issue(player), player);
    }
    EXPECT_EQ(tokens.Resolve(first), "player-first");

    // The first ends at its lifetime, the later ones are untouched by that.
    clock.Set(1'700'000'000'000 + SessionTokens::kLifetimeMs - 1);
    EXPECT_EQ(tokens.Resolve(first), "player-first");
    clock.Advance(1);
    tokens.Issue("player-next");  // drops what expired
    EXPECT_EQ(tokens.Resolve(first), std::nullopt);
    // Each account keeps its newest sessions only.
    for (size_t i = 0; i < later.size(); ++i) {
        bool newest = i + 300 * SessionTokens::kMaxPerAccount >= later.size();
        EXPECT_EQ(tokens.Resolve(later[i].first),
                  newest ? std::optional(later[i].second) : std::nullopt)
            << i;
    }

    // A day later every one of them has ended, and an account that logs in
    // again starts afresh.
    clock.Advance(SessionTokens::kLifetimeMs);
    const std::string again = tokens.Issue("player-1");
    for (auto& [token, player] : later) EXPECT_EQ(tokens.Resolve(token), std::nullopt);
    EXPECT_EQ(tokens.Resolve(again), "player-1");
    EXPECT_EQ(tokens.Resolve(std::string(64, '0')), std::nullopt);
    EXPECT_EQ(tokens.Resolve("short"), std::nullopt);
}

// Logins of one account racing on many threads still leave it its newest
// sessions only, and the other accounts' sessions untouched.
TEST(SessionTokens, RacingLoginsOfOneAccountKeepItsLimit) {
    backend::ManualClock clock(1'700'000'000'000);
    backend::SeededRandom random(9);
    SessionTokens tokens(clock, random);
    const std::string other = tokens.Issue("player-other");
    constexpr int kThreads = 8, kEach = 200;
    std::vector<std::vector<std::string>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) issued[t].push_back(tokens.Issue("player-busy"));
        });
    for (auto& t : threads) t.join();
    size_t live = 0;
    for (auto& list : issued)
        for (auto& token : list) live += tokens.Resolve(token) == "player-busy";
    EXPECT_EQ(live, SessionTokens::kMaxPerAccount);
    EXPECT_EQ(tokens.Resolve(other), "player-other");
}

}  // namespace
}  // namespace backendtest
