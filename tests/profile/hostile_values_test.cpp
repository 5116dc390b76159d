// A hand-edited profile or offer file may carry numbers at their type's
// limits; adding to them must stop at the limit instead of overflowing
// (the sanitizer build stops on signed overflow).

#include <limits>

#include "profile/event_manager.h"
#include "tests/profile/golden_profile.h"
#include "tests/profile/profile_fixture.h"

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class HostileValues : public profiletest::ProfileTest {};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(HostileValues, ProfileNumbersAtTheirLimitsStayThere) {
    std::string text = profiletest::GoldenText(2);
    text = Replace(text, "food=\"1234567890123\"", "food=\"9223372036854775807\"");
    text = Replace(text, "ad_lv=\"2\"", "ad_lv=\"2147483647\"");
    text = Replace(text, "<achievement id=\"1\" count=\"4\"",
                   "<achievement id=\"1\" count=\"9223372036854775807\"");
    ASSERT_TRUE(Util::WriteStringToFile(text, "save_v1.dat"));
    ASSERT_TRUE(UserManager::Load());

    UserManager::AddFood(1000);
    EXPECT_EQ(UserManager::GetFood(), kMax);
    UserManager::AddZombieFood(kMax);
    UserManager::AddZombieFood(kMax);
    EXPECT_EQ(UserManager::GetZombieFood(), kMax);
    EXPECT_EQ(UserManager::GetADReward(1000), std::numeric_limits<int>::max());
    AchievementManager::Add(ACHIEVEMENT_TYPE::ZOMBIE_KILL, 4);
    EXPECT_EQ(AchievementManager::GetCount(), kMax);
}

TEST_F(HostileValues, AnOfferStartingAtTheDawnOfTimeIsSimplyExpired) {
    ASSERT_TRUE(Util::WriteStringToFile("<save><event time=\"-9223372036854775808\"/></save>",
                                        EventManager::EVENT_SAVE));
    ASSERT_TRUE(EventManager::Load());
    EXPECT_EQ(EventManager::GetGapTime(), kMax);
    EXPECT_EQ(EventManager::GetCurrentData(), nullptr);
}

}  // namespace
