/*
 * Checks the general Util helpers: time and number texts, rounding up to leading digits, enum
 * listing, child search and the clock. The formatting and enum tests call the helpers directly
 * from tables of cases, without an engine. The tree and clock tests create one first, since game
 * objects and the wall clock belong to it.
 */
#include "foundation/util/util.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "tests/support/engine_harness.h"

namespace {

TEST(UtilFormat, TimeTexts) {
    struct Case {
        int64_t seconds;
        const char* ms;
        const char* hms;
    };
    // Negative times count as zero. Minutes in the shorter form do not roll over into hours, and
    // hours may outgrow two digits: 3661 s gives 61:01 or 01:01:01, and 360000 s gives 100:00:00.
    const Case cases[] = {
        {-5, "00:00", "00:00:00"},   {0, "00:00", "00:00:00"},     {59, "00:59", "00:00:59"},
        {3661, "61:01", "01:01:01"}, {7505, "125:05", "02:05:05"}, {360000, "6000:00", "100:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::TimeToStringMS(c.seconds), c.ms) << c.seconds;
        EXPECT_EQ(Util::TimeToStringHMS(c.seconds), c.hms) << c.seconds;
    }
    // The fraction is cut, not rounded: 65.7 s counts as 65 s, which is 1 min 5 s.
    EXPECT_EQ(Util::SecTimeToStringHMS(65.7f), "00h 01m 05s");
    EXPECT_EQ(Util::SecTimeToStringHMS(3725.0f), "01h 02m 05s");
}

TEST(UtilFormat, CommaGroups) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The lowest int64_t has no positive counterpart, so the formatter cannot simply negate it.
    // The -999 row makes sure that no comma follows the sign.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1,001"},
        {1234567, "1,234,567"},
        {1000000, "1,000,000"},
        {-999, "-999"},
        {-1500, "-1,500"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::IntToCommaString(c.value), c.text) << c.value;
}

TEST(UtilFormat, UpIntRoundsUpEveryStep) {
    struct Case {
        int64_t origin;
        int head;
        int64_t expected;
    };
    // The results fit this rule: while the value is above 10^head, drop the last digit and add
    // one, then put the zeros back. So 12345 goes to 1235, 124, 13 and ends as 13000, while 100 is
    // not above 100 and stays. The largest int64_t would round to 93 followed by 17 zeros, which
    // does not fit, so it comes back unchanged.
    const Case cases[] = {
        {1000, 2, 1100},  // raised by one at every step, even without a remainder
        {12345, 2, 13000},
        {101, 2, 110},
        {100, 2, 100},
        {99, 2, 99},
        {242, 2, 250},
        {0, 2, 0},
        {-5000, 2, -5000},
        {std::numeric_limits<int64_t>::max(), 2, std::numeric_limits<int64_t>::max()},
        {5, -1, 10},  // a negative head count acts as 0 instead of looping forever
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::UpInt(c.origin, c.head), c.expected) << c.origin << "," << c.head;
}

TEST(UtilEnum, ValuesIncludeNoneInOrder) {
    constexpr auto details = Util::EnumValues<WEAPON_DETAIL>();
    ASSERT_EQ(details.size(), 9u);
    EXPECT_EQ(details.front(), WEAPON_DETAIL::NONE);
    EXPECT_EQ(details.back(), WEAPON_DETAIL::MINIGUN);
    constexpr auto boxes = Util::EnumValues<DROPBOX_TYPE>();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], DROPBOX_TYPE::CHICKEN);
}

TEST(UtilTree, FindDepthChildSearchesEachChildFully) {
    testsupport::EngineHarness h;
    auto* root = engine::GameObject::Create("Root");
    auto* first = engine::GameObject::Create("First", root->transform());
    auto* mid = engine::GameObject::Create("Mid", first->transform());
    auto* deep = engine::GameObject::Create("Target", mid->transform());
    engine::GameObject::Create("Target", root->transform());

    // The whole branch under First is searched before Root's second child, so the deeper Target
    // wins over the nearer one.
    EXPECT_EQ(Util::FindDepthChild(root->transform(), "Target"), deep->transform());
    // The starting node itself is not a candidate.
    EXPECT_EQ(Util::FindDepthChild(root->transform(), "Root"), nullptr);
    EXPECT_EQ(Util::FindDepthChild(root->transform(), "target"), nullptr);
    EXPECT_EQ(Util::FindDepthChild(nullptr, "Target"), nullptr);
}

TEST(UtilClock, SecondsSinceYearOneInUtc) {
    const int64_t unixMillis = 1'767'225'600'500;  // 2026-01-01 00:00:00.5 UTC
    // A tick is 100 ns, so a millisecond is 10'000 ticks and a second 10'000'000. The division
    // drops the half second, which returns as the 500 in the millisecond check.
    const int64_t expected = (engine::kTicksAtUnixEpoch + unixMillis * 10'000) / 10'000'000;
    // The same result is expected for every offset, so local time must not leak into the clock.
    for (int64_t zoneOffset : {0, 9 * 3600, -5 * 3600}) {
        engine::EngineConfig config;
        config.wallClock = std::make_shared<engine::ManualWallClock>(unixMillis, zoneOffset);
        engine::Engine e(config);
        EXPECT_EQ(Util::GetSystemTime(), expected) << "utc offset " << zoneOffset;
        EXPECT_EQ(Util::GetSystemTimeMS(), expected * 1000 + 500);
    }
}

}  // namespace
