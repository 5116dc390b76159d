/*
 * Checks loading as a whole: DataManager::Initialize for the design tables, and LoadGameData,
 * which also reads the string table. The good path has to load once and survive a scene change. On
 * the failing path one table is spoiled and nothing may remain visible, while the error text has
 * to name the place. The tests start from the complete table set of WriteTables, so whatever they
 * change afterwards is the only cause of the result.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/data/data_manager.h"
#include "foundation/data/load_game_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "tests/foundation/data/design_fixture.h"

namespace {

// One string row. WriteTables does not write Data/string.xml, so tests that expect LoadGameData to
// get past the strings add it themselves.
constexpr const char* kStrings =
    R"(<root><s id="weapon_type_hg" kr="권총" jp="拳銃" cn="手枪" tw="手槍" en="Handgun"/></root>)";

TEST(DataManagerLoad, LoadsOnceAndKeepsItsHolderAcrossScenes) {
    testsupport::EngineHarness h;
    designtest::WriteTables(h);
    ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    EXPECT_TRUE(DataManager::IsLoaded());
    EXPECT_EQ(DataManager::GetWeaponDic().size(), 8u);

    // A second call loads nothing, even when the files changed.
    h.WriteData("Data/weapon.xml", "<root/>");
    EXPECT_TRUE(DataManager::Initialize());
    EXPECT_EQ(DataManager::GetWeaponDic().size(), 8u);

    engine::SceneManager::RegisterScene("Other", [] {});
    engine::SceneManager::LoadScene("Other");
    // The scene change needs frames to take effect. The holder object and the records behind it
    // have to be there afterwards.
    h.Step(2);
    EXPECT_NE(engine::GameObject::Find("DataManager"), nullptr);
    EXPECT_NE(DataManager::GetWeaponData("Default_Pistol"), nullptr);
}

TEST(DataManagerLoad, AFaultyTableLeavesNothingLoadedAndSaysWhere) {
    struct Case {
        const char* table;
        const char* text;  // null: the file is removed
        const char* error;
    };
    // Repeated ids are an error for emoticons, while the mission and shop tables accept them and
    // let the later row win, so the rule cannot be carried from one table to another.
    const Case cases[] = {
        {"item", "<root>\n<item id=\"1\" name=\"smg\">\n</root>",
         "Data/item.xml line 3: not well-formed XML"},
        {"item",
         "<root>\n  <item id=\"1\" name=\"smg\"/>\n  <item id=\"two\" name=\"ar\"/>\n</root>",
         "Data/item.xml line 3, record 2 (id=\"two\"): attribute \"id\" is \"two\", not a whole "
         "number"},
        {"etc", "<root><etc name=\"player_hp\" val_1=\"100\"/></root>",
         "Data/etc.xml: the required tuning value \"ad_level_bonus\" is missing"},
        {"skin",
         R"(<root><skin id="1" name="Default" gender="male"><hit_sound_list/></skin></root>)",
         "Data/skin.xml line 1, record 1 (id=\"1\"): the required element <resource> is missing"},
        {"skin",
         R"(<root><skin id="1" name="Default" gender="male"><resource prefab="Body/Default"/></skin></root>)",
         "the required element <hit_sound_list> is missing"},
        {"bot", R"(<root><bot id="1" name="Kim" type="default"/></root>)",
         "Data/bot.xml line 1, record 1 (id=\"1\"): the required element <ability_list> is "
         "missing"},
        {"emoticon", R"(<root><e id="1" icon="a"/><e id="1" icon="b"/></root>)",
         "emoticon id 1 is used twice"},
        {"weapon_upgrade", R"(<root><u waepon_type="ar" max="x"/></root>)",
         "attribute \"max\" is \"x\""},
        {"event", nullptr, "Data/event.xml: file not found"},
    };
    for (const Case& c : cases) {
        testsupport::EngineHarness h;
        testsupport::LogCapture log;
        // Writes the whole set again for each case, so exactly one table is faulty when Initialize
        // runs.
        designtest::WriteTables(h);
        if (c.text)
            h.WriteData(std::string("Data/") + c.table + ".xml", c.text);
        else
            std::filesystem::remove(h.dataDir() / "Data" / (std::string(c.table) + ".xml"));

        EXPECT_FALSE(DataManager::Initialize()) << c.table;
        EXPECT_NE(DataManager::GetLoadError().find(c.error), std::string::npos)
            << "got: " << DataManager::GetLoadError();
        EXPECT_TRUE(log.Contains("design data not loaded: "));
        // The tables that loaded before the faulty one are not visible either.
        EXPECT_FALSE(DataManager::IsLoaded());
        // The weapon table is intact in these cases, so finding a weapon here would mean that part
        // of a failed load had been kept.
        EXPECT_EQ(DataManager::GetWeaponData("Default_Pistol"), nullptr);
        EXPECT_TRUE(DataManager::GetWeaponDic().empty());
        EXPECT_EQ(DataManager::GetEtcData("player_hp"), nullptr);
        // This getter answers 7 even with no tables loaded, so callers get a usable number after a
        // failed load.
        EXPECT_EQ(DataManager::GetMaxRebirthCount(), 7);
        // The holder object is looked for only after a frame has run; by then it must be gone.
        h.Step();
        EXPECT_EQ(engine::GameObject::Find("DataManager"), nullptr);
    }
}

TEST(DataManagerLoad, TableThatIsNotTextIsAnError) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    designtest::WriteTables(h);
    // The file has to go first, so that the path "Data/shop" leads to the registered object
    // template and not to the text. The error then names the resource without ".xml".
    std::filesystem::remove(h.dataDir() / "Data" / "shop.xml");
    engine::Resources::RegisterTemplate("Data/shop", [](engine::GameObject&) {});
    EXPECT_FALSE(DataManager::Initialize());
    EXPECT_EQ(DataManager::GetLoadError(), "Data/shop: not a text resource");
}

TEST(LoadGameData, LogsTheCountsOnSuccess) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    designtest::WriteTables(h);
    h.WriteData("Data/string.xml", kStrings);
    std::string error;
    ASSERT_TRUE(LoadGameData(&error)) << error;
    // The 8 are the base weapons of the fixture, and the upgrade table is an empty root. Count
    // also makes sure the summary is logged once and not per table.
    EXPECT_EQ(log.Count("game data loaded: 8 weapons, 0 weapon upgrades"), 1u);
    // The leading comma and space keep a count such as 11 from matching.
    EXPECT_TRUE(log.Contains(", 1 strings"));
}

// The two blocks are scoped so that the first harness is gone before the second is built. In the
// first only the string table is broken, in the second only the etc table, which lacks its
// required values.
TEST(LoadGameData, ReportsTheStringTableOrTheFaultyDesignTable) {
    {
        testsupport::EngineHarness h;
        testsupport::LogCapture log;
        designtest::WriteTables(h);
        h.WriteData("Data/string.xml", "<root><s id=\"a\"</root>");
        std::string error;
        EXPECT_FALSE(LoadGameData(&error));
        EXPECT_NE(error.find("Data/string.xml line 1: not well-formed XML"), std::string::npos)
            << error;
    }
    {
        testsupport::EngineHarness h;
        testsupport::LogCapture log;
        designtest::WriteTables(h, {{"etc", "<root/>"}});
        h.WriteData("Data/string.xml", kStrings);
        std::string error;
        EXPECT_FALSE(LoadGameData(&error));
        EXPECT_NE(error.find("Data/etc.xml"), std::string::npos) << error;
        // The summary line stands for full success, so it must not appear when a design table
        // fails after good strings.
        EXPECT_FALSE(log.Contains("game data loaded"));
    }
}

}  // namespace
