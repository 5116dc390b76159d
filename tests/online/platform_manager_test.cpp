/*
 * Checks cloud save and restore, the repeating daily notice and sharing, against platform services
 * whose failures the tests can switch on. Answers to Save and Load arrive through the SaveResult
 * and LoadResult callback lists on a later frame, so a test asks, steps frames with Settle and
 * then reads the recorded vectors. Both operations sign in first when needed, and a restore turns
 * to the saved games when the cloud has nothing. The sharing test uses its own harness, with
 * string data and the loading overlay.
 */
#include "online/platform_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_templates.h"
#include "platform/services/platform_services.h"
#include "tests/support/engine_harness.h"

namespace {

using LoadAnswer = std::tuple<std::string, std::string, bool>;

class PlatformCloud : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformManager::Initialize();
        // Each answer is recorded twice: by kind, for exact values, and in the shared list, which
        // alone can show the order between saves and loads.
        PlatformManager::SaveResult->Add([this](bool ok) {
            saves.push_back(ok);
            answers.push_back(std::string("save ") + (ok ? "ok" : "failed"));
        });
        PlatformManager::LoadResult->Add(
            [this](const std::string& k, const std::string& d, bool ok) {
                loads.emplace_back(k, d, ok);
                answers.push_back("load " + k + " '" + d + "' " + (ok ? "ok" : "failed"));
            });
    }
    services::PlatformServices& ps() { return services::PlatformServices::Get(); }
    // Runs frames until the answers settle; every answer comes on a later frame.
    void Settle() { h.Step(10); }

    testsupport::EngineHarness h;
    std::vector<bool> saves;
    std::vector<LoadAnswer> loads;
    std::vector<std::string> answers;  // both kinds, in the order they came
};

TEST_F(PlatformCloud, SaveSignsInFirstAndAnswersOnceOnALaterFrame) {
    EXPECT_FALSE(ps().account().isAuthenticated());
    PlatformManager::Save("k", std::string("line"));
    // No frame has run yet, so an answer given from inside Save itself would already show up here.
    EXPECT_TRUE(saves.empty());
    Settle();
    EXPECT_EQ(saves, (std::vector<bool>{true}));
    EXPECT_TRUE(ps().account().isAuthenticated());

    PlatformManager::Load("k");
    Settle();
    EXPECT_EQ(loads, (std::vector<LoadAnswer>{{"k", "line", true}}));
}

// A save and a restore asked before the sign-in has answered: each gets its
// own answer, once, in the order asked, whatever the sign-in says.
TEST_F(PlatformCloud, OperationsWaitingForTheSignInAnswerOnceEachInOrder) {
    struct Case {
        const char* name;
        bool signInFails;
        bool saveFirst;
        std::vector<std::string> answers;
    };
    // The double space in "load  '' failed" is deliberate: a restore refused at sign-in answers
    // with an empty key, not with "k".
    const Case cases[] = {
        {"save then restore", false, true, {"save ok", "load k 'line' ok"}},
        // The restore runs first, finds the cloud empty and reads the
        // (missing, so empty) saved game before the save starts.
        {"restore then save", false, false, {"load k '' ok", "save ok"}},
        {"sign-in refused", true, true, {"save failed", "load  '' failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one engine, so each starts from a clean state: faults off, signed out so
        // that the sign-in runs again, and the text saved by the row before blanked. The answers
        // are cleared after the frames, so that nothing late from that row is counted.
        ps().faults() = {};
        ps().faults().signInFails = c.signInFails;
        ps().account().SignOut();
        ps().cloud().SetString("k", "");
        h.Step(10);
        answers.clear();
        if (c.saveFirst) {
            PlatformManager::Save("k", std::string("line"));
            PlatformManager::Load("k");
        } else {
            PlatformManager::Load("k");
            PlatformManager::Save("k", std::string("line"));
        }
        Settle();
        Settle();
        EXPECT_EQ(answers, c.answers);
    }
}

// A handler that asks again from inside its answer gets a second answer.
TEST_F(PlatformCloud, AnOperationAskedFromAnAnswerWaitsItsTurn) {
    // Limits the handler to one restore; without the flag, each of the two saves would ask for its
    // own.
    bool again = true;
    PlatformManager::SaveResult->Add([&](bool) {
        if (again) PlatformManager::Load("k");
        again = false;
    });
    PlatformManager::Save("k", std::string("line"));
    PlatformManager::Save("k", std::string("line 2"));
    Settle();
    Settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"save ok", "save ok", "load k 'line 2' ok"}));
}

TEST_F(PlatformCloud, EverySaveFailureIsOneFalse) {
    struct Case {
        const char* name;
        void (*arrange)(services::Faults&);
        std::optional<std::string> data;
    };
    const Case cases[] = {
        {"sign-in refused", [](services::Faults& f) { f.signInFails = true; }, "x"},
        {"no local user", [](services::Faults& f) { f.noLocalUser = true; }, "x"},
        {"sync fails", [](services::Faults& f) { f.syncFails = true; }, "x"},
        {"no data", [](services::Faults&) {}, std::nullopt},
        {"empty data does not read back", [](services::Faults&) {}, ""},
    };
    for (const Case& c : cases) {
        // Faults are reset before arrange sets the row's own, so they do not pile up, and signing
        // out makes the sign-in faults count again.
        ps().faults() = {};
        ps().account().SignOut();
        c.arrange(ps().faults());
        saves.clear();
        PlatformManager::Save("k", c.data);
        Settle();
        // Comparing the whole vector checks the count as well as the value: a second false would
        // fail too.
        EXPECT_EQ(saves, (std::vector<bool>{false})) << c.name;
    }
}

TEST_F(PlatformCloud, LoadFallsBackToTheSavedGameWhenTheCloudHasNothing) {
    // UTF-16 little-endian "Ab" and a Korean letter, then an odd last byte.
    const std::string bytes("A\0b\0\x40\xAE\x5A", 7);
    ASSERT_TRUE(ps().savedGames().Write("k", bytes));
    PlatformManager::Load("k");
    Settle();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], (LoadAnswer{"k", "Ab\xEA\xB9\x80Z", true}));

    loads.clear();
    PlatformManager::Load("nothing-here");  // the saved game opens empty
    Settle();
    EXPECT_EQ(loads, (std::vector<LoadAnswer>{{"nothing-here", "", true}}));
}

TEST_F(PlatformCloud, EveryLoadFailureIsOneFalse) {
    struct Case {
        const char* name;
        void (*arrange)(services::Faults&);
    };
    // Nothing is stored in the cloud under "k" here, so the saved-game rows get past the sync and
    // fail in the fallback.
    const Case cases[] = {
        {"sign-in refused", [](services::Faults& f) { f.signInFails = true; }},
        {"sync fails", [](services::Faults& f) { f.syncFails = true; }},
        {"saved-games sign-in refused",
         [](services::Faults& f) { f.savedGamesSignInFails = true; }},
        {"saved game does not open", [](services::Faults& f) { f.savedGameOpenFails = true; }},
        {"saved game does not read", [](services::Faults& f) { f.savedGameReadFails = true; }},
    };
    for (const Case& c : cases) {
        ps().faults() = {};
        ps().account().SignOut();
        c.arrange(ps().faults());
        loads.clear();
        PlatformManager::Load("k");
        Settle();
        // Stops the test on a wrong count, since the next line reads the first element.
        ASSERT_EQ(loads.size(), 1u) << c.name;
        EXPECT_FALSE(std::get<2>(loads[0])) << c.name;
    }
}

TEST_F(PlatformCloud, TheDailyNoticeIsReplacedNotAdded) {
    PlatformManager::SetLocalPush("t", "m");
    PlatformManager::SetLocalPush("title", "message");
    // A reference to the live list, so the later checks see the cancelling without fetching it
    // again.
    const auto& scheduled = ps().notifications().scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].title, "title");
    EXPECT_EQ(scheduled[0].body, "message");
    // The notice first fires one day (86400 seconds) after the call and then repeats daily.
    EXPECT_EQ(scheduled[0].fireAtUnixSeconds, h.wallClock().UnixMillis() / 1000 + 86400);
    EXPECT_EQ(scheduled[0].repeatSeconds, 86400);
    EXPECT_TRUE(ps().notifications().typesRegistered());

    PlatformManager::ResetLocalPush();
    EXPECT_TRUE(scheduled.empty());

    h.engine().mutableDevice().platform = engine::PlatformKind::WindowsEditor;
    PlatformManager::SetLocalPush("title", "message");
    EXPECT_TRUE(scheduled.empty());  // the editor only cancels
}

TEST_F(PlatformCloud, TheProfileTextIsNeverLogged) {
    testsupport::LogCapture log;
    PlatformManager::Save("k", std::string("SECRET-PROFILE-LINE"));
    Settle();
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    // Proves that the save did log something, the length in place of the text; the loop above
    // would also pass on an empty log.
    EXPECT_TRUE(log.Contains("Data : 19 characters"));
}

}  // namespace

namespace {

TEST(PlatformShare, TheShareSheetGetsTheShareTextAndTheOverlayCloses) {
    testsupport::EngineHarness h;
    // Each language has a different text, so a pick from the wrong column would show in the shared
    // text.
    h.WriteData(
        "Data/string.xml",
        R"(<root><string id="share_msg" kr="k" jp="j" cn="c" tw="t" en="Share me"/></root>)");
    RegisterPopupTemplates();
    PopupManager::Initialize();
    PlatformManager::Initialize();
    // The overlay is raised first, so that finding it inactive at the end shows that sharing
    // closed it. No frame is stepped in between: both effects are expected by the time
    // ShareSnapshot returns.
    PopupManager::EnableLoadingUI();
    PlatformManager::ShareSnapshot();
    const auto& shared = services::PlatformServices::Get().share().shared();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].text, "Share me");
    EXPECT_FALSE(PopupManager::loadingUI()->activeSelf());
}

}  // namespace
