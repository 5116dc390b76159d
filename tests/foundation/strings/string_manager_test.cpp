/*
 * Checks how texts are loaded from an XML table, chosen by language and looked up by id, along
 * with fonts, prices and struck-out text. Most tests build a harness, write the table into its
 * data store and then call the string manager, either through Initialize or by a first lookup that
 * starts it. The language has to be set when the harness is made, or the platform changed before
 * that first call. Lookups fall back to the id itself, so a missing text shows up as its id.
 */
#include "foundation/strings/string_manager.h"

#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "tests/support/engine_harness.h"

namespace {

// The raw string keeps \n as a backslash and an n, which the loader must turn into a line break.
// The id "dup" appears twice on purpose, and there is no weapon_type_smg row, because the lookup
// test relies on both.
constexpr const char* kTable = R"(<root>
  <string id="hello" kr="안녕" jp="こんにちは" cn="你好" tw="妳好" en="Hello"/>
  <string id="two_lines" kr="위\n아래" jp="上\n下" cn="上\n下" tw="上\n下" en="top\nbottom"/>
  <string id="dup" kr="첫째" jp="一" cn="一" tw="一" en="first"/>
  <string id="dup" kr="둘째" jp="二" cn="二" tw="二" en="second"/>
  <string id="weapon_type_hg" kr="권총" jp="ハンドガン" cn="手枪" tw="手槍" en="Handgun"/>
  <string id="weapon_type_ar" kr="돌격소총" jp="アサルトライフル" cn="突击步枪" tw="突擊步槍" en="Assault rifle"/>
</root>)";

// Harness options that differ from the defaults in the device language alone.
testsupport::HarnessOptions In(engine::SystemLanguage language) {
    testsupport::HarnessOptions o;
    o.language = language;
    return o;
}

TEST(StringManager, TextsOfTheDeviceLanguage) {
    using engine::SystemLanguage;
    struct Case {
        SystemLanguage device;
        const char* hello;
        const char* font;
    };
    const Case cases[] = {
        {SystemLanguage::Korean, "안녕", "Font/SDSwagger"},
        {SystemLanguage::Japanese, "こんにちは", "Font/NotoSansJP-Regular"},
        {SystemLanguage::Chinese, "你好", "Font/NotoSansSC-Regular"},
        {SystemLanguage::ChineseSimplified, "你好", "Font/NotoSansSC-Regular"},
        {SystemLanguage::ChineseTraditional, "妳好", "Font/NotoSansTC-Regular"},
        {SystemLanguage::English, "Hello", "Font/SDSwagger"},
        {SystemLanguage::Other, "Hello", "Font/SDSwagger"},  // German and the rest read English
    };
    for (const Case& c : cases) {
        // A fresh harness per case lets the manager load again; within one harness a second
        // Initialize keeps the first table.
        testsupport::EngineHarness h(In(c.device));
        h.WriteData("Data/string.xml", kTable);
        // Only the expected font is written, so choosing another one would give null. Its content
        // is a dummy, as the test looks at the path alone.
        h.WriteData(std::string(c.font) + ".ttf", "font");
        ASSERT_TRUE(StringManager::Initialize());
        EXPECT_EQ(StringManager::GetString("hello"), c.hello);
        const engine::Font* font = StringManager::GetFont();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->path(), c.font);
    }
}

TEST(StringManager, LookupRules) {
    testsupport::EngineHarness h;
    h.WriteData("Data/string.xml", kTable);
    // The first lookup starts the manager.
    EXPECT_EQ(StringManager::GetString("two_lines"), "top\nbottom");
    EXPECT_NE(engine::GameObject::Find("StringManager"), nullptr);
    // Of two rows with the same id the later one wins.
    EXPECT_EQ(StringManager::GetString("dup"), "second");
    EXPECT_EQ(StringManager::GetString("no_such_id [a]"), "no_such_id [a]");
    EXPECT_EQ(StringManager::GetWeaponTypeString(WEAPON_DETAIL::AR), "Assault rifle");
    // NONE and the out-of-range 42 both fall back to the handgun text. SMG below does have an id
    // of its own, but no row, so that id is shown.
    EXPECT_EQ(StringManager::GetWeaponTypeString(WEAPON_DETAIL::NONE), "Handgun");
    EXPECT_EQ(StringManager::GetWeaponTypeString(static_cast<WEAPON_DETAIL>(42)), "Handgun");
    EXPECT_EQ(StringManager::GetWeaponTypeString(WEAPON_DETAIL::SMG), "weapon_type_smg");
}

TEST(StringManager, BackslashNIsALineBreak) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // A backslash is changed only when an n follows it. In the case with two backslashes and an n,
    // the first stays and the second joins the n to form the break. A backslash before another
    // letter or at the end is kept. The empty text must come back empty, not as its id.
    const Case cases[] = {
        {R"(\nfirst)", "\nfirst"},
        {R"(last\n)", "last\n"},
        {R"(a\nb\nc)", "a\nb\nc"},
        {R"(\n\n)", "\n\n"},
        {R"(back\slash\)", R"(back\slash\)"},
        {R"(\\n)", "\\\n"},
        {"no break", "no break"},
        {"", ""},
    };
    std::string table = "<root>\n";
    // The ids t0 to t7 follow the order of the cases, so the second loop can find each text by its
    // index.
    for (size_t i = 0; i < std::size(cases); ++i)
        table += "<string id=\"t" + std::to_string(i) + "\" en=\"" + cases[i].stored + "\"/>\n";
    testsupport::EngineHarness h(In(engine::SystemLanguage::English));
    h.WriteData("Data/string.xml", table + "</root>");
    ASSERT_TRUE(StringManager::Initialize());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(StringManager::GetString("t" + std::to_string(i)), cases[i].shown)
            << cases[i].stored;
}

TEST(StringManager, LoadsOncePerProcess) {
    testsupport::EngineHarness h;
    h.WriteData("Data/string.xml", kTable);
    ASSERT_TRUE(StringManager::Initialize());
    size_t count = StringManager::GetStringCount();
    // The stored table is now empty, so an unchanged count proves that the second call did not
    // read it again.
    h.WriteData("Data/string.xml", "<root/>");
    EXPECT_TRUE(StringManager::Initialize());
    EXPECT_EQ(StringManager::GetStringCount(), count);
}

TEST(StringManager, EditorOnWindowsUsesKorean) {
    testsupport::EngineHarness h;
    // Must be set before the first call, since the language decides which column is loaded.
    h.engine().mutableDevice().platform = engine::PlatformKind::WindowsEditor;
    h.WriteData("Data/string.xml", kTable);
    EXPECT_EQ(StringManager::GetLanguage(), engine::SystemLanguage::Korean);
    EXPECT_EQ(StringManager::GetString("hello"), "안녕");
}

TEST(StringManager, ShopPrices) {
    {
        testsupport::EngineHarness h(In(engine::SystemLanguage::Korean));
        // No table is written in this test, so prices do not depend on one. In Korean the amount
        // is 1100 times the number with grouped thousands: 3 gives 3,300.
        EXPECT_EQ(StringManager::GetShopString(1), "1,100원");
        EXPECT_EQ(StringManager::GetShopString(3), "3,300원");
        EXPECT_EQ(StringManager::GetShopString(10), "11,000원");
    }
    {
        testsupport::EngineHarness h(In(engine::SystemLanguage::Japanese));
        // Prices outside Korean are in dollars, one cent below the number: 5 gives 4.99.
        EXPECT_EQ(StringManager::GetShopString(1), "USD 0.99");
        EXPECT_EQ(StringManager::GetShopString(5), "USD 4.99");
    }
}

TEST(StringManager, StrikeThroughPerCharacter) {
    const std::string o = "\xCC\xB6";  // U+0336
    EXPECT_EQ(StringManager::StrikeThrough(""), o);
    EXPECT_EQ(StringManager::StrikeThrough("ab"), o + "a" + o + "b" + o);
    // Marks go around whole characters, not bytes: each of these two takes three bytes in UTF-8,
    // and two characters get three marks. By the same rule an empty text gets one.
    EXPECT_EQ(StringManager::StrikeThrough("좀비"), o + "좀" + o + "비" + o);
}

TEST(StringManager, MissingTableShowsIds) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    EXPECT_FALSE(StringManager::Initialize());
    EXPECT_TRUE(log.Contains("Error : file not found Data/string"));
    // The failure is kept for callers as well as logged, and lookups go on working by showing ids.
    EXPECT_NE(StringManager::GetLoadError().find("Data/string"), std::string::npos);
    EXPECT_EQ(StringManager::GetString("hello"), "hello");
}

TEST(StringManager, MalformedTableIsReportedWithItsLine) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    h.WriteData("Data/string.xml",
                "<root>\n  <string id=\"a\" en=\"A\"/>\n  <string id=\"b\" en=\"B\">\n</root>");
    EXPECT_FALSE(StringManager::Initialize());
    EXPECT_NE(StringManager::GetLoadError().find("Data/string.xml line 4"), std::string::npos)
        << StringManager::GetLoadError();
    // Nothing of a broken table is taken.
    EXPECT_EQ(StringManager::GetString("a"), "a");
    EXPECT_EQ(StringManager::GetStringCount(), 0u);
}

TEST(StringManager, RecordsWithoutIdOrColumnAreSkipped) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    h.WriteData(
        "Data/string.xml",
        R"(<root><s en="orphan"/><s id="only_kr" kr="한국어"/><s id="ok" en="fine"/></root>)");
    EXPECT_TRUE(StringManager::Initialize());
    // The row has an id but no English column, so it is skipped and the lookup falls back to the
    // id.
    EXPECT_EQ(StringManager::GetString("only_kr"), "only_kr");
    EXPECT_EQ(StringManager::GetString("ok"), "fine");
    // One message for the row without an id and one for the row without the needed column.
    EXPECT_EQ(log.Count("has no"), 2u);
}

TEST(StringManager, MissingFontIsNull) {
    testsupport::EngineHarness h;
    h.WriteData("Data/string.xml", kTable);
    StringManager::Initialize();
    EXPECT_EQ(StringManager::GetFont(), nullptr);
    // Asked twice to check that the failed first load does not change the second answer.
    EXPECT_EQ(StringManager::GetFont(), nullptr);
}

}  // namespace
