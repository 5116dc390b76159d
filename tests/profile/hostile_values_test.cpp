// A hand-edited profile or offer file may carry numbers at their type's
// limits; adding to them must stop at the limit instead of overflowing
// (the sanitizer build stops on signed overflow).

#include <limits>

#include "profile/event_manager.h"
#include "tests/profile/golden_profile.h"
#include "tests/profile/profile_fixture.h"

namespace {

// The same number as the 9223372036854775807 written into the profiles below.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class HostileValues : public profiletest::ProfileTest {};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Changes the first match only. A missing match fails the test, so a golden text that has
    // changed cannot quietly leave a case without its extreme value. EXPECT is used because ASSERT
    // needs a function returning void, and the check after it keeps replace from throwing on npos.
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

    // Food is loaded at the limit, so adding 1000 would overflow. It must stay at the limit
    // instead of wrapping to a negative number.
    UserManager::AddFood(1000);
    EXPECT_EQ(UserManager::GetFood(), kMax);
    // The golden profile holds 55, so the first call already passes the limit and the second adds
    // to a value that sits on it.
    UserManager::AddZombieFood(kMax);
    UserManager::AddZombieFood(kMax);
    EXPECT_EQ(UserManager::GetZombieFood(), kMax);
    // The reward grows with the ad level, here 2147483647, and has to be capped to fit an int.
    EXPECT_EQ(UserManager::GetADReward(1000), std::numeric_limits<int>::max());
    AchievementManager::Add(ACHIEVEMENT_TYPE::ZOMBIE_KILL, 4);
    EXPECT_EQ(AchievementManager::GetCount(), kMax);
}

// A profile whose every number is the given text, by the type it is read as.
std::string ProfileWithNumbers(const std::string& i32, const std::string& i64,
                               const std::string& real, const std::string& uid) {
    // Attributes are grouped by the type they are read as, so a new number in the profile belongs
    // in the list of its type. The nickname, the skins and the weapons are left out, and the tests
    // still need the profile to load.
    std::string info = "<info uid=\"" + uid + "\"";
    for (const char* name :
         {"s_count",  "play",          "ad_lv", "ad_exp", "kc",   "bkc", "zkc",  "exp",
          "exp_team", "connect_count", "bss",   "btss",   "bzk",  "hgk", "bhgk", "smgk",
          "bsmgk",    "ark",           "bark",  "sgk",    "bsgk", "srk", "bsrk", "rpgk",
          "brpgk",    "mink",          "bmink", "gnk",    "bgnk"})
        info += std::string(" ") + name + "=\"" + i32 + "\"";
    for (const char* name : {"food", "ad_time", "reward_time"})
        info += std::string(" ") + name + "=\"" + i64 + "\"";
    for (const char* name : {"pt", "bpt"}) info += std::string(" ") + name + "=\"" + real + "\"";
    std::string zombie = "<z_info";
    for (const char* name : {"z_exp", "z_play", "z_kc", "z_bkc", "z_tm", "z_btm", "z_bss"})
        zombie += std::string(" ") + name + "=\"" + i32 + "\"";
    // The second and third ad times are kept in this element, while the first is in info.
    for (const char* name : {"z_food", "ad_time_1", "ad_time_2"})
        zombie += std::string(" ") + name + "=\"" + i64 + "\"";
    for (const char* name : {"z_pt", "z_bpt"})
        zombie += std::string(" ") + name + "=\"" + real + "\"";
    // Ability 25 is the one the upper limit test raises as RANKER.
    return "<save>" + info + "/>" + zombie + "/><ability_list><ability id=\"25\" lv=\"" + i32 +
           "\"/></ability_list><achievement id=\"1\" count=\"" + i64 + "\"/></save>";
}

constexpr int kIntMax = std::numeric_limits<int>::max();

TEST_F(HostileValues, EverySumOfAProfileAtTheUpperLimitsStopsThere) {
    // The float is just below the largest finite one, so adding 3.4e38 to it gives infinity rather
    // than a slightly larger number.
    ASSERT_TRUE(Util::WriteStringToFile(ProfileWithNumbers("2147483647", "9223372036854775807",
                                                           "3.402823E+38", profiletest::kGoldenId),
                                        "save_v1.dat"));
    ASSERT_TRUE(UserManager::Load());
    // Shows that the limits really were loaded. Without this, the sums below could pass without
    // starting at the limit.
    ASSERT_EQ(UserManager::GetKillCount(), kIntMax);

    UserManager::AddPlayCount();
    UserManager::AddZombiePlayCount();
    UserManager::AddKillCount(kIntMax);
    EXPECT_FALSE(UserManager::AddZombieKillCount(kIntMax));
    UserManager::AddWeaponKillCount(WEAPON_DETAIL::AR, kIntMax);
    UserManager::AddZombieModeKillCount(kIntMax);
    UserManager::AddZombieModeTamingCount(kIntMax);
    UserManager::AddPlayTime(3.4e38f);
    UserManager::AddZombieModePlayTime(3.4e38f);
    UserManager::AddExp(MAIN_MODE::SOLO, kIntMax);
    UserManager::AddExp(MAIN_MODE::ZOMBIE, kIntMax);
    AbilityManager::LevelUp(PLAY_TYPE::HUMAN, ABILITY::RANKER);
    EXPECT_TRUE(UserManager::IsTodayPlay());  // the reward time is as late as it gets

    // Every counter was at the limit and then added to, so anything but the limit means a sum
    // wrapped or was cut down.
    for (int v :
         {UserManager::GetPlayCount(), UserManager::GetZombiePlayCount(),
          UserManager::GetKillCount(), UserManager::GetZombieKillCount(),
          UserManager::GetWeaponKillCount(WEAPON_DETAIL::AR), UserManager::GetZombieModeKillCount(),
          UserManager::GetZombieModeTamingCount(), UserManager::GetExp(MAIN_MODE::SOLO),
          UserManager::GetExp(MAIN_MODE::ZOMBIE), UserManager::CalcExp(MAIN_MODE::SOLO, kIntMax),
          UserManager::CalcExp(MAIN_MODE::TEAM, kIntMax),
          AbilityManager::GetLevel(PLAY_TYPE::HUMAN, ABILITY::RANKER)})
        EXPECT_EQ(v, kIntMax);
    // Levels end at 20 however large the experience, and the rate stops at a full 1.
    EXPECT_EQ(UserManager::GetLevel(MAIN_MODE::SOLO), 20);
    EXPECT_EQ(UserManager::GetExpRate(MAIN_MODE::TEAM), 1.0f);
    // The reward time is still at the limit, and the gap is what remains after taking off the
    // current network time.
    EXPECT_EQ(UserManager::GetTodayGapTime(true), kMax - BackendManager::GetNetworkTime(true));
    EXPECT_EQ(UserManager::GetPlayTime(), kMax);  // the float total is now infinite

    // And the profile at its limits saves and loads back as it is.
    ASSERT_TRUE(UserManager::Save());
    // Saving counts itself, and that count must stop at the limit too.
    EXPECT_EQ(UserManager::_saveCount, kIntMax);
    ASSERT_TRUE(UserManager::Load());
    // A corrupt copy would mean the loader rejected what Save wrote, including the play time that
    // had become infinite.
    EXPECT_FALSE(SaveFileExists("save_v1.dat.corrupt"));
    EXPECT_EQ(UserManager::GetKillCount(), kIntMax);
    EXPECT_EQ(UserManager::GetPlayTime(), kMax);
    EXPECT_EQ(UserManager::_saveCount, kIntMax);
}

TEST_F(HostileValues, NumbersPlayNeverWritesAreClampedAtLoad) {
    // NaN is the odd one out: it compares false with everything, so a check for less than zero
    // alone would let it through.
    for (const char* real : {"-3.402823E+38", "NaN", "-Infinity"}) {
        ASSERT_TRUE(Util::WriteStringToFile(
            ProfileWithNumbers("-2147483648", "-9223372036854775808", real, profiletest::kGoldenId),
            "save_v1.dat"));
        ASSERT_TRUE(UserManager::Load());
        // Negative counts are raised to 0 on loading. The text streamed into each check tells
        // which of the three passes failed.
        for (int v : {*UserManager::_saveCount, UserManager::GetPlayCount(),
                      UserManager::GetKillCount(), UserManager::GetBestKillCount(),
                      UserManager::GetExp(MAIN_MODE::SOLO), UserManager::GetExp(MAIN_MODE::ZOMBIE),
                      UserManager::GetADLevel(), UserManager::GetConnectCount(),
                      UserManager::GetWeaponKillCount(WEAPON_DETAIL::GRENADE),
                      UserManager::GetZombieModeBestTamingCount()})
            EXPECT_EQ(v, 0) << real;
        for (int64_t v :
             {UserManager::GetFood(), UserManager::GetZombieFood(), UserManager::GetRewardTime(),
              UserManager::_adTime[2], AchievementManager::GetCount()})
            EXPECT_EQ(v, 0) << real;
        for (float v : {UserManager::GetBestPlayTime(), UserManager::GetZombieModePlayTime(),
                        UserManager::GetZombieModeStageScore()})
            EXPECT_EQ(v, 0.0f) << real;
        // Level 1 is the lowest, reached with no experience at all.
        EXPECT_EQ(UserManager::GetLevel(MAIN_MODE::SOLO), 1) << real;
        EXPECT_EQ(UserManager::GetPlayTime(), 0) << real;
    }
}

TEST_F(HostileValues, ALoginIdThatCannotLogInIsRefused) {
    // A valid id already in place before the load. If the stored id is refused, this one must
    // still be there afterwards.
    const std::string held = "feedfacefeedfacefeedfacefeedface";
    struct Case {
        std::string uid;
        bool taken;
    };
    // Lengths of 16 and 128 are taken, 15 and 129 are not. The last two cases start with 16 good
    // characters, so they are long enough and fail only for the character that follows. The tab is
    // written as a character reference because a plain one in an attribute would be read as a
    // space.
    const Case cases[] = {
        {"0123456789abcdef", true},           // the shortest the backend takes
        {std::string(128, '~'), true},        // the longest, any printable ASCII
        {"0123456789abcde", false},           // too short
        {std::string(129, 'a'), false},       // too long
        {"0123456789abcdef\xC3\xA9", false},  // not ASCII
        {"0123456789abcdef&#9;", false},      // a tab, written as XML can hold it
    };
    for (const Case& c : cases) {
        // Set again for each case, or an id taken by an earlier one would still be held.
        BackendManager::_uniqueID = held;
        ASSERT_TRUE(Util::WriteStringToFile("<save><info uid=\"" + c.uid + "\" food=\"5\"/></save>",
                                            "save_v1.dat"));
        testsupport::LogCapture log;
        ASSERT_TRUE(UserManager::Load()) << c.uid;
        EXPECT_EQ(UserManager::GetFood(), 5) << c.uid;  // the rest of the profile loads
        EXPECT_EQ(BackendManager::_uniqueID, c.taken ? c.uid : held) << c.uid;
        // The warning must come with a refusal and stay away otherwise.
        EXPECT_EQ(log.Contains("login id is malformed"), !c.taken) << c.uid;
    }
}

TEST_F(HostileValues, AnOfferStartingAtTheDawnOfTimeIsSimplyExpired) {
    ASSERT_TRUE(Util::WriteStringToFile("<save><event time=\"-9223372036854775808\"/></save>",
                                        EventManager::EVENT_SAVE));
    ASSERT_TRUE(EventManager::Load());
    // The gap is the current time minus the lowest 64-bit number, which does not fit the type, so
    // it is capped at the highest. A wrapped result would be negative.
    EXPECT_EQ(EventManager::GetGapTime(), kMax);
    EXPECT_EQ(EventManager::GetCurrentData(), nullptr);
}

}  // namespace
