/*
 * Checks the cloud store, sign-in, saved games and notifications against a folder on disk.
 * Requests answer through callbacks that arrive on a later step. UseFolder puts a new instance in
 * place of the current one, which stands for another device or a new run; references taken before
 * it must not be used afterwards.
 */
#include "platform/services/platform_services.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/files.h"

#include "tests/support/engine_harness.h"

namespace {

using services::PlatformServices;

class Services : public ::testing::Test {
protected:
    testsupport::EngineHarness h;
    PlatformServices& ps = PlatformServices::Get();
};

TEST_F(Services, CloudValuesReachTheCloudOnSyncAndAnswerOnALaterFrame) {
    ps.cloud().SetString("com.quorvane.ashfallow.key", "AF1:line");
    int answers = 0;
    bool success = false;
    ps.cloud().Synchronize([&](bool ok) {
        ++answers;
        success = ok;
    });
    // The answer must not come from inside Synchronize itself. One step delivers it, and the
    // second step below shows that it is not repeated.
    EXPECT_EQ(answers, 0);
    h.Step();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(success);
    h.Step();
    EXPECT_EQ(answers, 1);

    // Another device reading the same cloud sees the value after its own sync.
    const std::filesystem::path folder = ps.folder();
    PlatformServices::UseFolder(folder);  // ps is gone from here on
    auto& other = PlatformServices::Get();
    EXPECT_FALSE(other.cloud().GetString("com.quorvane.ashfallow.key"));
    other.cloud().Synchronize([](bool) {});
    h.Step();
    EXPECT_EQ(other.cloud().GetString("com.quorvane.ashfallow.key"), "AF1:line");
}

TEST_F(Services, DamagedCloudFileFailsTheSyncAndIsNotOverwritten) {
    std::filesystem::create_directories(ps.folder());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the sync reads it.
    std::ofstream(ps.cloudFile()) << "{not json";
    ps.cloud().SetString("k", "v");
    // Starts as true so that a callback that never comes fails the test too.
    bool success = true;
    ps.cloud().Synchronize([&](bool ok) { success = ok; });
    h.Step();
    EXPECT_FALSE(success);
    EXPECT_EQ(engine::files::ReadFile(ps.cloudFile()).content, "{not json");
    EXPECT_EQ(ps.cloud().GetString("k"), "v");  // the local view keeps the value
}

TEST_F(Services, SignInAndSavedGamesFollowTheirFaults) {
    ps.faults().signInFails = true;
    bool ok = true;
    ps.account().Authenticate([&](bool s, std::string) { ok = s; });
    h.Step();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(ps.account().isAuthenticated());

    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    ASSERT_TRUE(ps.savedGames().Write("save", std::string("a\0b", 3)));
    std::string bytes;
    services::SavedGameStatus status = services::SavedGameStatus::Failed;
    ps.savedGames().Read("save", [&](auto s, std::string b) { status = s, bytes = std::move(b); });
    h.Step();
    EXPECT_EQ(status, services::SavedGameStatus::Failed);  // not signed in
    // Saved games have a sign-in of their own; it succeeds although the account's fault is still
    // set.
    ps.savedGames().Authenticate([](bool) {});
    h.Step();
    ps.savedGames().Read("save", [&](auto s, std::string b) { status = s, bytes = std::move(b); });
    h.Step();
    EXPECT_EQ(status, services::SavedGameStatus::Success);
    EXPECT_EQ(bytes, std::string("a\0b", 3));
}

TEST_F(Services, NotificationsPersistAcrossRuns) {
    const std::filesystem::path folder = ps.folder();
    ps.notifications().Schedule({"title", "body", 100, 86400, "push_large.png"});
    PlatformServices::UseFolder(folder);
    ASSERT_EQ(PlatformServices::Get().notifications().scheduled().size(), 1u);
    EXPECT_EQ(PlatformServices::Get().notifications().scheduled()[0].repeatSeconds, 86400);
    PlatformServices::Get().notifications().CancelAll();
    // The second switch shows that cancelling is stored as well, not just scheduling.
    PlatformServices::UseFolder(folder);
    EXPECT_TRUE(PlatformServices::Get().notifications().scheduled().empty());
}

}  // namespace
