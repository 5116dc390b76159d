/*
 * Checks how the player's options are kept in memory, written to the option file and read back.
 * OptionManager is used through static calls, so each test begins by initialising it, which also
 * reads a file that is already there. Loading is all or nothing: a damaged file leaves the current
 * values as they were. A readable file has its numbers held within bounds and its unknown entries
 * skipped. Tests either save through the manager or write the file text themselves.
 */
#include "foundation/options/option_manager.h"

#include <gtest/gtest.h>

#include <clocale>

#include "foundation/util/util.h"
#include "tests/support/engine_harness.h"

namespace {

class Options : public ::testing::Test {
protected:
    // Puts raw text where the manager looks for its file, so a test can load content that Save
    // would not produce.
    void WriteFile(const std::string& xml) {
        ASSERT_TRUE(Util::WriteStringToFile(xml, OptionManager::kFileName));
    }
    testsupport::EngineHarness h;
};

TEST_F(Options, DefaultsBeforeAnyFile) {
    OptionManager::Initialize();
    EXPECT_TRUE(OptionManager::GetEnableBGM());
    EXPECT_TRUE(OptionManager::GetEnablePush());
    EXPECT_EQ(OptionManager::GetTouchSensitivity(), 0.5f);
    EXPECT_EQ(OptionManager::GetOffset(CHANGEABLE_UI::SHOT), glm::vec3(0.0f));
    EXPECT_EQ(OptionManager::GetSize(CHANGEABLE_UI::SHOT), glm::vec3(1.0f));
}

TEST_F(Options, SaveAndLoadRoundTripUnderAnyLocale) {
    // A locale with a decimal comma must not change the file.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The text setlocale returns may be overwritten by the next call, so it is copied before the
    // locale is changed.
    std::string saved = old ? old : "C";
    // If this locale is not installed the call changes nothing, and the test still passes without
    // having tried a decimal comma.
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    OptionManager::Initialize();
    OptionManager::EnableEffect(false);
    OptionManager::SetTouchSensitivity(0.25f, false);
    // The third coordinate is not written to the file, so the 9 given here comes back as 0; sizes
    // lose theirs in the same way.
    OptionManager::SetOffset(CHANGEABLE_UI::BOMB, -37.25f, 12.5f, 9.0f);
    OptionManager::SetOffset(CHANGEABLE_UI::CONTROLLER, 1.2f, 0.0f, 0.0f);
    OptionManager::SetSize(CHANGEABLE_UI::SHOT, 1.2f, 1.3f, 1.0f);
    OptionManager::Save();
    // Entries appear in the order they were set, BOMB (3) before CONTROLLER (1), and numbers use a
    // point and their shortest form.
    EXPECT_EQ(OptionManager::ToText(),
              "<sound bgm=\"True\" effect=\"False\" graphic=\"True\" push=\"True\" touch=\"0.25\">"
              "<offset_list><offset t=\"3\" x=\"-37.25\" y=\"12.5\"/><offset t=\"1\" x=\"1.2\" "
              "y=\"0\"/></offset_list>"
              "<size_list><size t=\"2\" x=\"1.2\" y=\"1.3\"/></size_list></sound>");

    OptionManager::SetOffset(CHANGEABLE_UI::BOMB, 0, 0, 0);  // not saved: lost on load
    OptionManager::Load();
    EXPECT_FALSE(OptionManager::GetEnableEffect());
    EXPECT_EQ(OptionManager::GetTouchSensitivity(), 0.25f);
    EXPECT_EQ(OptionManager::GetOffset(CHANGEABLE_UI::BOMB), glm::vec3(-37.25f, 12.5f, 0.0f));
    EXPECT_EQ(OptionManager::GetSize(CHANGEABLE_UI::SHOT), glm::vec3(1.2f, 1.3f, 0.0f));
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(Options, UnknownAndRepeatedEntriesAreSkippedAndMissingPushKeepsItsValue) {
    // The control numbers 13 and -1 match no control and are passed over without failing the load.
    // Of the two entries for control 1 the first counts. Switch words are accepted in any mix of
    // upper and lower case, and the absent push switch stays on.
    WriteFile(
        "<sound bgm=\"false\" effect=\"TRUE\" graphic=\"False\" touch=\"0.7\"><offset_list>"
        "<offset t=\"13\" x=\"5\" y=\"5\"/><offset t=\"-1\" x=\"5\" y=\"5\"/>"
        "<offset t=\"1\" x=\"10\" y=\"20\"/><offset t=\"1\" x=\"99\" "
        "y=\"99\"/></offset_list></sound>");
    OptionManager::Initialize();
    EXPECT_FALSE(OptionManager::GetEnableBGM());
    EXPECT_TRUE(OptionManager::GetEnableEffect());
    EXPECT_TRUE(OptionManager::GetEnablePush());
    EXPECT_FLOAT_EQ(OptionManager::GetTouchSensitivity(), 0.7f);
    EXPECT_EQ(OptionManager::GetOffset(CHANGEABLE_UI::CONTROLLER), glm::vec3(10, 20, 0));
}

TEST_F(Options, DamagedFileAppliesNothing) {
    OptionManager::Initialize();
    // These values differ from what the damaged files hold: graphic is off here but "True" in
    // several of them, and the sensitivity is 0.5 against their 0.9. A file applied in part would
    // therefore show.
    OptionManager::EnableGraphic(false);
    OptionManager::SetOffset(CHANGEABLE_UI::SHOT, 4, 4, 0);
    OptionManager::Save();
    const std::vector<std::string> damaged = {
        "not xml <",
        "<other/>",
        "<sound bgm=\"True\" effect=\"True\" graphic=\"maybe\" touch=\"0.9\"/>",
        "<sound bgm=\"True\" effect=\"True\" graphic=\"True\" touch=\"much\"/>",
        "<sound bgm=\"True\" effect=\"True\" graphic=\"True\" touch=\"nan\"/>",
        // Damage half way through the layout: the first entry must not be applied either.
        "<sound bgm=\"True\" effect=\"True\" graphic=\"True\" touch=\"0.9\"><offset_list>"
        "<offset t=\"2\" x=\"1\" y=\"1\"/><offset t=\"3\" x=\"oops\" "
        "y=\"1\"/></offset_list></sound>",
    };
    for (const std::string& text : damaged) {
        // A new capture on each pass means the message must come from this load and not from an
        // earlier one.
        testsupport::LogCapture log;
        WriteFile(text);
        OptionManager::Load();
        EXPECT_TRUE(log.Contains("opt.dat not loaded")) << text;
        EXPECT_FALSE(OptionManager::GetEnableGraphic()) << text;
        EXPECT_EQ(OptionManager::GetTouchSensitivity(), 0.5f) << text;
        EXPECT_EQ(OptionManager::GetOffset(CHANGEABLE_UI::SHOT), glm::vec3(4, 4, 0)) << text;
    }
}

TEST_F(Options, LoadedValuesStayWithinWhatTheEditorCanProduce) {
    WriteFile(
        "<sound bgm=\"True\" effect=\"True\" graphic=\"True\" touch=\"40\">"
        "<offset_list><offset t=\"1\" x=\"1e9\" y=\"-1e9\"/></offset_list>"
        "<size_list><size t=\"2\" x=\"0\" y=\"300\"/></size_list></sound>");
    OptionManager::Initialize();
    // Values out of range are moved to the nearest bound instead of being refused: 40 becomes 1,
    // and the huge offsets stop at the limit on their own side, with the sign kept.
    EXPECT_EQ(OptionManager::GetTouchSensitivity(), 1.0f);
    EXPECT_EQ(OptionManager::GetOffset(CHANGEABLE_UI::CONTROLLER),
              glm::vec3(OptionManager::kMaxOffsetX, -OptionManager::kMaxOffsetY, 0));
    // The size bounds work on each axis alone, so 0 rises to the minimum while 300 drops to the
    // maximum.
    EXPECT_EQ(OptionManager::GetSize(CHANGEABLE_UI::SHOT),
              glm::vec3(OptionManager::kMinSize, OptionManager::kMaxSize, 0));
}

// A control dragged to the far edge of a wide screen comes back where the
// player left it: the bound is the widest screen, not the reference one.
TEST_F(Options, LayoutsFromWideScreensLoadAsSaved) {
    // The halves are exact in binary, so the loaded offsets can be compared for equality. The
    // third coordinate is 0 because loading sets it to that.
    const glm::vec3 kept[] = {
        {1500.0f, -700.0f, 0.0f},  // a 21:9 phone at 720 lines (1680 x 720)
        {-2559.5f, 719.0f, 0.0f},  // a 32:9 monitor at 720 lines (2560 x 720)
        {1136.5f, 640.5f, 0.0f},   // just past the reference screen
    };
    for (const glm::vec3& v : kept) {
        OptionManager::Initialize();
        OptionManager::SetOffset(CHANGEABLE_UI::SHOT, v.x, v.y, 0.0f);
        OptionManager::Save();
        // Clearing the offset after saving makes sure the value compared below came from the file
        // and was not simply left in memory.
        OptionManager::SetOffset(CHANGEABLE_UI::SHOT, 0.0f, 0.0f, 0.0f);
        OptionManager::Load();
        EXPECT_EQ(OptionManager::GetOffset(CHANGEABLE_UI::SHOT), v);
    }
}

TEST_F(Options, TheMusicSwitchIsSaved) {
    // What the switch does to the music is the sound manager's test.
    OptionManager::Initialize();
    // No Save follows: the switch has to write the file itself, so the test reads the file and not
    // the getter.
    OptionManager::EnableBGM(false);
    std::optional<std::string> saved = Util::ReadStringFromFile(OptionManager::kFileName);
    // Stops here if no file was written, because the next check looks inside the optional.
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("bgm=\"False\""), std::string::npos) << *saved;
    OptionManager::EnableBGM(true);
    EXPECT_NE(Util::ReadStringFromFile(OptionManager::kFileName)->find("bgm=\"True\""),
              std::string::npos);
}

}  // namespace
