/*
 * Checks how raw news entries become the items shown to a player: entries for another version or
 * platform are dropped, texts are picked by device language with English as second choice, and the
 * timestamp is cut to hours and minutes. The tests run Filter on bodies built as JSON text, and
 * ShortTime is also called directly. An entry that does not match is passed over, while a
 * malformed one ends the list.
 */
#include "online/news_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::SystemLanguage;

backend::NewsEntry Item(std::string id, std::string body) {
    return {std::move(id), "2026-01-01T09:05:00Z", "t", std::move(body)};
}

std::vector<std::string> Ids(const std::vector<NewsData>& news) {
    std::vector<std::string> out;
    for (const NewsData& n : news) out.push_back(n._id);
    return out;
}

// Has no outer braces: callers add them, and each non-empty fields string ends in its own comma,
// so the joined text stays valid JSON.
const char* kTexts = R"("d_en": {"title": "T", "detail": "D"})";

TEST(NewsFilter, VersionAndPlatformDecideWhichItemsShow) {
    struct Case {
        const char* name;
        std::string fields;  // before the texts
        bool shown;
    };
    // The device version is 1.2.0. Entries are compared whole, with the space after a comma
    // ignored: "1.1.0, 1.2.0,1.3.0" matches, while 11.2.0 does not, although it contains 1.2.0 as
    // a substring.
    const std::vector<Case> cases = {
        {"no filters", "", true},
        {"the version alone", R"("ver": "1.2.0",)", true},
        {"one entry of a list", R"("ver": "1.1.0, 1.2.0,1.3.0",)", true},
        {"a version that only contains ours", R"("ver": "11.2.0",)", false},
        {"ours as the start of another", R"("ver": "1.2.01",)", false},
        {"a list without ours", R"("ver": "1.1.0,1.3.0",)", false},
        {"an empty list", R"("ver": "",)", false},
        {"a version that is not text", R"("ver": 1.2,)", false},
        {"our platform", R"("os": "android",)", true},
        {"another platform", R"("os": "ios",)", false},
        {"a platform differing in case", R"("os": "Android",)", false},
        {"both match", R"("ver": "1.2.0", "os": "android",)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto news = newsfilter::Filter({Item("a", "{" + c.fields + kTexts + "}")}, "1.2.0",
                                       SystemLanguage::English, 0);
        EXPECT_EQ(news.size(), c.shown ? 1u : 0u);
    }
}

TEST(NewsFilter, TextsOfTheDeviceLanguageWithEnglishStandingIn) {
    const std::string body =
        R"({"d_en": {"title": "en", "detail": "en d"}, "d_kr": {"title": "kr", "detail": "kr d"},
            "d_jp": {"title": "jp"}, "d_cn": {"title": "cn", "detail": 5}})";
    struct Case {
        SystemLanguage language;
        const char* title;
        std::optional<std::string> detail;
    };
    // A chosen language is not completed from English: Japanese has a title but no detail, so the
    // detail stays empty instead of becoming "en d".
    const Case cases[] = {
        {SystemLanguage::English, "en", "en d"},
        {SystemLanguage::Korean, "kr", "kr d"},
        {SystemLanguage::Japanese, "jp", std::nullopt},  // absent: none
        {SystemLanguage::Chinese, "cn", std::nullopt},   // not text: none
        {SystemLanguage::ChineseSimplified, "en", "en d"},
        {SystemLanguage::ChineseTraditional, "en", "en d"},
        {SystemLanguage::Other, "en", "en d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(newsfilter::LanguageKey(c.language));
        auto news = newsfilter::Filter({Item("a", body)}, "1.0.0", c.language, 0);
        ASSERT_EQ(news.size(), 1u);
        EXPECT_EQ(news[0]._title, std::optional<std::string>(c.title));
        EXPECT_EQ(news[0]._detail, c.detail);
    }
    // Korean texts missing: English; English missing too: skipped.
    auto news = newsfilter::Filter(
        {Item("only-en", R"({"d_en": {"title": "e"}})"), Item("only-jp", R"({"d_jp": {}})")},
        "1.0.0", SystemLanguage::Korean, 0);
    EXPECT_EQ(Ids(news), (std::vector<std::string>{"only-en"}));
}

TEST(NewsFilter, AnItemThatIsNotAnObjectEndsTheListKeepingWhatCameBefore) {
    const std::string good = std::string("{") + kTexts + "}";
    // The ios item is skipped and the run goes on to "2". "[1, 2]" is valid JSON but no object, so
    // the good item "3" behind it is not reached.
    auto news = newsfilter::Filter({Item("1", good), Item("skipped", R"({"os": "ios"})"),
                                    Item("2", good), Item("bad", "[1, 2]"), Item("3", good)},
                                   "1.0.0", SystemLanguage::English, 0);
    EXPECT_EQ(Ids(news), (std::vector<std::string>{"1", "2"}));

    // The same stop applies one level down, when the body is an object but its language entry is
    // plain text.
    news =
        newsfilter::Filter({Item("1", good), Item("bad", R"({"d_en": "text"})"), Item("3", good)},
                           "1.0.0", SystemLanguage::English, 0);
    EXPECT_EQ(Ids(news), (std::vector<std::string>{"1"}));

    news = newsfilter::Filter({Item("bad", "not json"), Item("3", good)}, "1.0.0",
                              SystemLanguage::English, 0);
    EXPECT_TRUE(news.empty());
}

TEST(NewsFilter, TheDateIsTheTimeOfDayOnTheDeviceClock) {
    // Seconds are dropped, not rounded: 09:05:59 gives 09:05. The second argument is an offset in
    // seconds, so 9 * 3600 moves 09:05 to 18:05.
    EXPECT_EQ(newsfilter::ShortTime("2026-01-01T09:05:59Z", 0), "09:05");
    EXPECT_EQ(newsfilter::ShortTime("2026-01-01T09:05:00.250Z", 9 * 3600), "18:05");
    // The offset wraps over midnight both ways; 01:30 less two hours is 23:30.
    EXPECT_EQ(newsfilter::ShortTime("2026-01-01T01:30:00Z", -2 * 3600), "23:30");
    EXPECT_EQ(newsfilter::ShortTime("2026-01-01T23:30:00Z", 3600), "00:30");
    EXPECT_EQ(newsfilter::ShortTime("yesterday", 0), "");
    EXPECT_EQ(newsfilter::ShortTime("2026-01-01T25:00:00Z", 0), "");
    auto news = newsfilter::Filter({Item("a", std::string("{") + kTexts + "}")}, "1.0.0",
                                   SystemLanguage::English, 0);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]._date, "09:05");
}

}  // namespace
