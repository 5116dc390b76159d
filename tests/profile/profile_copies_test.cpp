/*
 * Drives the profile's cloud copy in both directions and checks each run by the popup it ends with
 * and the bytes left in the file or the cloud. SaveToCloud and LoadFromCloud answer some frames
 * later, so the tests start one and then step the harness until the result popup appears. A
 * restore is reported through OnLoadFinish once that popup closes, and the fixture collects those
 * reports. Loops over cases must close the popup, switch off the fault they set and step a frame
 * before the next round, or one case would leak into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/popups/popup_manager.h"
#include "online/platform_manager.h"
#include "platform/core/files.h"
#include "platform/core/stored_form.h"
#include "platform/services/platform_services.h"
#include "tests/profile/golden_profile.h"
#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;

// Keeps every OnLoadFinish result in order, so comparing the list with a one-element vector checks
// the value and also that it was told exactly once.
class ProfileCopies : public ProfileTest {
protected:
    void SetUp() override {
        // The subscription comes after the base set-up, so a result told during that set-up would
        // not be recorded.
        ProfileTest::SetUp();
        token = UserManager::OnLoadFinish->Add([this](bool ok) { told.push_back(ok); });
    }
    services::PlatformServices& ps() { return services::PlatformServices::Get(); }
    // Puts a value in the platform cloud, as another device would have.
    void PutInCloud(const std::string& key, const std::string& value) {
        // SetString alone is not enough: the helper also waits for a sync to answer, so the value
        // is in place before a test starts its own transfer.
        ps().cloud().SetString(key, value);
        bool done = false;
        // The sync's own result is ignored; only the fact that it answered ends the wait.
        ps().cloud().Synchronize([&](bool) { done = true; });
        ASSERT_TRUE(h.StepUntil([&] { return done; }));
    }
    // An overlay that does not exist counts as not shown.
    bool OverlayShown() {
        engine::GameObject* overlay = PopupManager::loadingUI();
        return overlay && overlay->activeSelf();
    }
    // Runs until a result popup shows; its message id ("" when none came).
    std::string WaitForPopup(int maxFrames = 400) {
        // The outcome of the wait is dropped on purpose: after a timeout the popup is null, "" is
        // returned, and the caller's comparison with a message id fails.
        h.StepUntil([] { return profiletest::TopPopup() != nullptr; }, maxFrames);
        OkCancelUI* top = profiletest::TopPopup();
        return top && top->_msgText ? top->_msgText->text() : "";
    }

    std::vector<bool> told;
    CallbackList<bool>::Token token = 0;
};

TEST_F(ProfileCopies, SaveToCloudCopiesTheStoredLine) {
    UserManager::Save();
    UserManager::SaveToCloud();
    // Checked before a frame is stepped: the overlay has to be up as soon as the call returns.
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(WaitForPopup(), "cloud_save_success");
    // Popup ids tell the outcomes apart: -1 after a cloud save here, 1 after a good restore and 0
    // after a failed one in the tests below.
    EXPECT_EQ(profiletest::TopPopup()->id(), -1);
    EXPECT_FALSE(OverlayShown());
    // The list is shared by the whole class, so a handler left in it would also answer the next
    // save.
    EXPECT_TRUE(PlatformManager::SaveResult->empty());
    EXPECT_EQ(ps().cloud().GetString(UserManager::KEY), UserManager::LoadFromFile());
}

TEST_F(ProfileCopies, ASaveThatFailsSaysSo) {
    UserManager::Save();
    ps().faults().signInFails = true;
    UserManager::SaveToCloud();
    EXPECT_EQ(WaitForPopup(), "cloud_save_failure");
    // GetString gives an empty optional, so the failed save left no value under the key.
    EXPECT_FALSE(ps().cloud().GetString(UserManager::KEY));
}

TEST_F(ProfileCopies, OnlyALineThatLoadsIsCopiedToTheCloud) {
    UserManager::Save();
    const std::string good = *UserManager::LoadFromFile();
    // With a good copy already in the cloud, a bad local line that slipped through would show up
    // as a changed value.
    PutInCloud(UserManager::KEY, good);  // copied by an earlier save
    struct Case {
        const char* name;
        std::optional<std::string> line;  // the file's line; none: no file
    };
    // Three ways to fail: a line cut by its last three characters, a correctly encoded text that
    // is no profile, and no file at all.
    const Case cases[] = {
        {"a damaged line", good.substr(0, good.size() - 3)},
        {"not a profile", engine::EncodeStored("<save/>")},
        {"no file", std::nullopt},
    };
    for (const Case& c : cases) {
        // Removed first, so the case without a line really runs without a file instead of reading
        // the previous case's.
        std::filesystem::remove(h.saveDir() / "save_v1.dat");
        if (c.line) {
            ASSERT_TRUE(Util::WriteRawToFile(*c.line, "save_v1.dat"));
        }
        testsupport::LogCapture log;
        UserManager::SaveToCloud();
        EXPECT_EQ(WaitForPopup(), "cloud_save_failure") << c.name;
        EXPECT_FALSE(OverlayShown()) << c.name;
        EXPECT_TRUE(PlatformManager::SaveResult->empty()) << c.name;
        EXPECT_EQ(ps().cloud().GetString(UserManager::KEY), good) << c.name;
        EXPECT_TRUE(log.Contains("the profile was not copied to the cloud")) << c.name;
        // The next WaitForPopup accepts whatever popup is on top, so this one must be closed and a
        // frame stepped first.
        profiletest::TopPopup()->OnClickOK();
        h.Step();
    }
}

TEST_F(ProfileCopies, ARestoreWritesTheCopyUnchangedAndTellsOnceWhenClosed) {
    // A profile saved on another device.
    profiletest::PopulateGoldenProfile();
    const std::string line = *UserManager::LoadFromFile();
    std::filesystem::remove(h.saveDir() / "save_v1.dat");
    PutInCloud(UserManager::KEY, line);
    // Memory is emptied before saving, so the local file differs from the cloud copy and a restore
    // that did nothing would be noticed.
    UserManager::Clear();
    UserManager::Save();  // this device's own profile

    UserManager::LoadFromCloud();
    EXPECT_TRUE(OverlayShown());
    h.Step(170);  // it waits three seconds before asking
    EXPECT_EQ(profiletest::TopPopup(), nullptr);
    EXPECT_EQ(WaitForPopup(), "cloud_load_success");
    EXPECT_EQ(profiletest::TopPopup()->id(), 1);
    // The file is already replaced while the popup is still open; only the report waits for the
    // closing.
    EXPECT_EQ(UserManager::LoadFromFile(), line);
    EXPECT_TRUE(told.empty());          // told when the popup closes
    EXPECT_TRUE(PopupManager::Back());  // the back key counts as closing
    EXPECT_EQ(told, (std::vector<bool>{true}));
    ASSERT_TRUE(UserManager::Load());
    EXPECT_EQ(UserManager::GetNickname(), profiletest::kGoldenNick);
    EXPECT_TRUE(PlatformManager::LoadResult->empty());
}

TEST_F(ProfileCopies, AnythingButALoadableCopyOfThisKeyRestoresNothing) {
    UserManager::Save();
    const std::optional<std::string> local = UserManager::LoadFromFile();

    struct Case {
        const char* name;
        std::string cloudValue;
        bool syncFails;
        const char* message;
    };
    // The order matters: an empty cloudValue puts nothing in the cloud, so "nothing stored" works
    // only as the first case, before the others leave values there.
    const Case cases[] = {
        {"nothing stored", "", false, "cloud_load_notfound"},
        {"store unreachable", *local, true, "cloud_load_failure"},
        {"not the stored form", "garbage", false, "cloud_load_failure"},
        {"not a profile", engine::EncodeStored("<save/>"), false, "cloud_load_failure"},
    };
    for (const Case& c : cases) {
        if (!c.cloudValue.empty()) PutInCloud(UserManager::KEY, c.cloudValue);
        // Set after PutInCloud, so the fault meets the restore's sync and not the one that
        // prepares the value.
        ps().faults().syncFails = c.syncFails;
        told.clear();
        UserManager::LoadFromCloud();
        EXPECT_EQ(WaitForPopup(), c.message) << c.name;
        EXPECT_EQ(profiletest::TopPopup()->id(), 0) << c.name;
        profiletest::TopPopup()->OnClickOK();
        // Told once, and with false, even when the cloud simply held nothing.
        EXPECT_EQ(told, (std::vector<bool>{false})) << c.name;
        EXPECT_EQ(UserManager::LoadFromFile(), local) << c.name;
        ps().faults().syncFails = false;
        h.Step();  // the closed popup is cleaned up
    }
}

TEST_F(ProfileCopies, ACopyAnsweredUnderAnotherKeyIsAFailure) {
    UserManager::Save();
    const std::optional<std::string> local = UserManager::LoadFromFile();
    // The line itself would load, which leaves the foreign key as the only reason to refuse it.
    const std::string loadable = engine::EncodeStored(profiletest::GoldenText(5));

    UserManager::LoadFromCloud();
    // The restore joins the list only after its waiting time, so an answer invoked earlier would
    // find no subscriber.
    ASSERT_TRUE(h.StepUntil([] { return !PlatformManager::LoadResult->empty(); }, 400));
    // The answer list is class-wide: another caller's restore, asked before
    // this one, answers every subscriber first.
    PlatformManager::LoadResult->Invoke("other.key", loadable, true);
    EXPECT_EQ(WaitForPopup(), "cloud_load_failure");
    profiletest::TopPopup()->OnClickOK();
    EXPECT_EQ(told, (std::vector<bool>{false}));
    EXPECT_EQ(UserManager::LoadFromFile(), local);
}

TEST_F(ProfileCopies, ARestoreThatCannotBeWrittenIsAFailure) {
    UserManager::Save();
    const std::optional<std::string> local = UserManager::LoadFromFile();
    const std::string copy = engine::EncodeStored(profiletest::GoldenText(5));
    struct Case {
        const char* name;
        std::string cloudValue;
        bool writeFails;
    };
    // The second copy differs from a loadable one by a single trailing line break, and the stored
    // form is one line.
    const Case cases[] = {
        {"the write is interrupted", copy, true},
        {"the copy carries a line break", copy + "\n", false},
    };
    for (const Case& c : cases) {
        PutInCloud(UserManager::KEY, c.cloudValue);
        // Joins before the restore's own handler, so the fault hits its write.
        auto arm = PlatformManager::LoadResult->Add([&](std::string, std::string, bool) {
            // Armed when the answer arrives, because the fault applies to the next write and an
            // earlier one would use it up.
            if (c.writeFails) engine::files::testing::FailNextWriteAfter(3);
        });
        told.clear();
        UserManager::LoadFromCloud();
        EXPECT_EQ(WaitForPopup(), "cloud_load_failure") << c.name;
        // The handler refers to this round's case by reference, so it has to leave the shared list
        // before the round ends.
        PlatformManager::LoadResult->Remove(arm);
        ASSERT_NE(profiletest::TopPopup(), nullptr) << c.name;
        profiletest::TopPopup()->OnClickOK();
        EXPECT_EQ(told, (std::vector<bool>{false})) << c.name;
        EXPECT_EQ(UserManager::LoadFromFile(), local) << c.name;
        h.Step();
    }
}

TEST_F(ProfileCopies, TheFileOperationsMoveTheLineAsStored) {
    EXPECT_FALSE(UserManager::LoadFromFile());
    // Neither an absent nor an empty line creates a file.
    UserManager::SaveToFile(std::nullopt);
    UserManager::SaveToFile(std::string());
    EXPECT_FALSE(SaveFileExists("save_v1.dat"));
    // The text goes in and comes out verbatim; these two calls neither encode nor decode it.
    UserManager::SaveToFile(std::string("AF1:line-as-it-came"));
    EXPECT_EQ(UserManager::LoadFromFile(), "AF1:line-as-it-came");
}

}  // namespace
