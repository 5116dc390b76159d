/*
 * Runs StartupFlow against a test backend from launch until it reaches the lobby or waits for the
 * player, then compares the profile on disk, the login file and the cloud record with what they
 * should be. The Startup fixture writes those files through the static managers, wipes the
 * managers' memory and only then builds the flow, so whatever the flow knows it has read from disk
 * or from the server. The order within a test matters: files and record first, server faults next,
 * then Run, and the faults are lifted again before a stored record is compared. The first test
 * covers the combinations as a table, the following ones walk through retries, restore and account
 * login, and the last two call accountflow directly.
 */
#include "lobby/startup_flow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/util/util.h"
#include "lobby/account_flow.h"
#include "online/backend_manager.h"
#include "online/login_file.h"
#include "platform/core/device.h"
#include "platform/services/platform_services.h"
#include "profile/user_manager.h"
#include "tests/online/online_fixture.h"
#include "tests/support/popup_probe.h"

namespace {

using onlinetest::json;
using State = StartupFlow::State;

const std::string kAccountId = "startup-account-0123456789abcdef";

// A start-up on its own device and backend, with a view that records what
// the scene was asked to show.
class Startup : public onlinetest::World {
public:
    // The view's callbacks capture this, so a Startup has to stay at one address for as long as
    // its flow may call them. The lobby flag is only ever set, never cleared, while menu and
    // loginWindow follow the last call, which lets a test see a window being closed again.
    Startup() {
        Start();
        view.showMenu = [this](bool shown) { menu = shown; };
        view.showLogin = [this](bool shown) { loginWindow = shown; };
        view.loadLobby = [this] { lobby = true; };
        view.showLoading = [] {};
    }

    // A profile on disk with the account's id and the given save count; the
    // memory is then a fresh process's.
    std::string WriteProfile(int saveCount, int64_t food) {
        // Starts from an empty profile so that nothing from an earlier WriteProfile call leaks
        // into this one. The account id goes into BackendManager before the save because the
        // profile line carries it: a later start without a login file can still tell whose profile
        // it is.
        UserManager::Clear();
        BackendManager::_uniqueID = kAccountId;
        UserManager::SetFood(static_cast<int>(food));
        // Save() counts itself, so the counter is set one short: for a saveCount of 3 it holds 2
        // here and the written line says 3.
        UserManager::_saveCount = saveCount - 1;
        UserManager::Save();
        // The line is read back from disk instead of being rebuilt, so tests can compare whole
        // lines for equality with what the flow later leaves in the file or in the record.
        std::string line = *UserManager::LoadFromFile();
        Forget();
        return line;
    }
    void WriteLoginFile() {
        // SaveLoginInfo takes the id from BackendManager's memory, so it is set just for the write
        // and forgotten straight after. Left in memory, it would let the flow find the account
        // without reading the file.
        BackendManager::_uniqueID = kAccountId;
        BackendManager::SaveLoginInfo(false);
        Forget();
    }
    // Clears memory only; the files stay. Both managers are static and outlive any single flow, so
    // every helper that fills them has to end with this call to imitate a new process.
    static void Forget() {
        UserManager::Clear();
        BackendManager::_uniqueID = "";
    }
    // A save that replaces a profile keeps the old one as a backup, so both files have to go
    // before the device counts as having no profile. Removing a file that does not exist is not an
    // error for std::filesystem::remove.
    void RemoveProfile() {
        std::filesystem::remove(Util::PathForDocumentsFile(UserManager::SAVE_FILE));
        std::filesystem::remove(Util::PathForDocumentsFile("save_v1.dat.bak"));
    }
    // The cloud record as another device of the account wrote it.
    void WriteRecord(const json& data) {
        // The token belongs to the same account but to another device, so the record is written
        // without logging in the device under test. The ASSERT below returns from this helper
        // alone; the calling test carries on after a failure.
        std::string token = OtherDeviceToken(kAccountId);
        ASSERT_EQ(Call("POST", "/v1/record", json{{"data", data}}, token)["_status"], 200);
    }
    json StoredRecord() { return Record(OtherDeviceToken(kAccountId)); }
    std::optional<std::string> LocalLine() { return UserManager::LoadFromFile(); }

    // Runs the flow until it waits for something: the lobby, a menu, a popup.
    void Run() {
        // The view has to be complete before this point, since the flow receives it here. After
        // the flow has settled it runs a little longer, so that a step wrongly following a prompt,
        // such as loading the lobby behind it, still shows up in the checks.
        flow = std::make_unique<StartupFlow>(view);
        flow->Begin();
        Until([this] { return Settled(); }, 10.0);
        Settle(0.1);
    }
    // Lists the points where the flow can go no further without the player, plus the lobby. The
    // version message is recognised by its popup and not by a state. AccountLogin is absent
    // because the flow gets there only through a later Login() call, after Run has returned.
    bool Settled() {
        return lobby || flow->state() == State::FirstRunMenu ||
               flow->state() == State::LoginRetryPrompt ||
               flow->state() == State::NewGameRetryPrompt || flow->state() == State::FatalPrompt ||
               testsupport::FindMessage("low_version");
    }

    StartupFlow::View view;
    std::unique_ptr<StartupFlow> flow;
    bool menu = false, loginWindow = false, lobby = false;
};

// Counts are relative to the local profile's 3: Lower is 1, Equal is 3, Higher is 5. HigherDamaged
// also says 5 but carries a line that does not load, and Newer differs by its version, not by a
// high count.
enum class Cloud { None, Lower, Equal, Higher, HigherDamaged, Newer };
enum class Fault { None, Login, Load, Save };
// Retry is the login prompt that offers another attempt; Quit is the fatal popup whose cancel
// button ends the game.
enum class End { Lobby, Menu, Retry, Quit, LowVersion };
// What the local file holds afterwards: the line it had, the cloud's line, a freshly made one, or
// no file at all.
enum class Local { Kept, Cloud, NewLine, None };
enum class Stored { Untouched, Local, Cloud, NewLine };

// One start-up situation followed by its expected outcome. storedCount is read only when the run
// writes the record, so rows with Stored::Untouched leave it at 0.
struct Row {
    const char* name;
    bool loginFile;
    bool profile;
    Cloud cloud;
    Fault fault;
    End end;
    Local local;
    Stored stored;
    int storedCount;  // of the record this run wrote
};

// login file × local profile × cloud record × failures → where the start-up
// ends, what the local file holds and what the record holds.
TEST(StartupFlow, ReconcilesTheLocalProfileWithTheCloudRecord) {
    // The higher count wins and a tie goes to the device: local 3 against cloud 3 keeps the local
    // line, 3 against 5 takes the cloud's. Each row that ends in the lobby also uploads, even when
    // the line came from the cloud, because the record must then carry this run's session. In the
    // last row the local file already holds the cloud line although the upload failed, which fixes
    // the order: recover to disk first, upload second.
    const Row rows[] = {
        {"both, no record", true, true, Cloud::None, Fault::None, End::Lobby, Local::Kept,
         Stored::Local, 3},
        {"both, lower count", true, true, Cloud::Lower, Fault::None, End::Lobby, Local::Kept,
         Stored::Local, 3},
        {"both, equal count", true, true, Cloud::Equal, Fault::None, End::Lobby, Local::Kept,
         Stored::Local, 3},
        {"both, higher count", true, true, Cloud::Higher, Fault::None, End::Lobby, Local::Cloud,
         Stored::Cloud, 5},
        {"both, higher count that does not load", true, true, Cloud::HigherDamaged, Fault::None,
         End::Lobby, Local::Kept, Stored::Local, 3},
        {"both, newer version", true, true, Cloud::Newer, Fault::None, End::LowVersion, Local::Kept,
         Stored::Untouched, 0},
        {"profile only", false, true, Cloud::Lower, Fault::None, End::Lobby, Local::Kept,
         Stored::Local, 3},
        {"login file only, no record", true, false, Cloud::None, Fault::None, End::Lobby,
         Local::NewLine, Stored::NewLine, 1},
        {"login file only, a record", true, false, Cloud::Higher, Fault::None, End::Lobby,
         Local::Cloud, Stored::Cloud, 5},
        {"neither", false, false, Cloud::None, Fault::None, End::Menu, Local::None,
         Stored::Untouched, 0},
        {"login fails", true, true, Cloud::Lower, Fault::Login, End::Retry, Local::Kept,
         Stored::Untouched, 0},
        {"load fails", true, true, Cloud::Higher, Fault::Load, End::Quit, Local::Kept,
         Stored::Untouched, 0},
        {"save fails", true, true, Cloud::Lower, Fault::Save, End::Quit, Local::Kept,
         Stored::Untouched, 0},
        {"save fails after a recovery", true, true, Cloud::Higher, Fault::Save, End::Quit,
         Local::Cloud, Stored::Untouched, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Startup s;
        // The cloud line has to be made first. Both calls write the same save file, so the second
        // one leaves the local profile in place; swapped, the device would start with the cloud's
        // line. Different food and counts keep the two lines distinguishable.
        const std::string cloudLine = s.WriteProfile(5, 555);  // a profile that loads
        const std::string localLine = s.WriteProfile(3, 333);
        if (!row.profile) s.RemoveProfile();
        if (row.loginFile) s.WriteLoginFile();
        json record;
        switch (row.cloud) {
            case Cloud::None:
                break;
            case Cloud::Lower:
                // The line is the same one made with count 5, yet the record's own count field
                // says 1 and the local profile is expected to win. The choice therefore rests on
                // the field beside the line, not on the count saved inside it.
                record = {{"save", cloudLine}, {"ver", "1.0.0"}, {"session", "77"}, {"count", "1"}};
                break;
            case Cloud::Equal:
                record = {{"save", cloudLine}, {"ver", "1.0.0"}, {"session", "77"}, {"count", "3"}};
                break;
            case Cloud::Higher:
                record = {{"save", cloudLine}, {"ver", "1.0.0"}, {"session", "77"}, {"count", "5"}};
                break;
            case Cloud::HigherDamaged:
                // With count 5 this record would beat the local 3, so only the failure to load the
                // line can make the flow keep the local profile and upload it with count 3.
                record = {{"save", "AF1:bm90IGEgcHJvZmlsZQ==:00000000"},
                          {"ver", "1.0.0"},
                          {"session", "77"},
                          {"count", "5"}};
                break;
            case Cloud::Newer:
                // The count of 1 is below the local 3, so the higher version alone must stop the
                // start-up. Nothing may be written then, neither locally nor to the record.
                record = {{"save", cloudLine}, {"ver", "1.0.1"}, {"session", "77"}, {"count", "1"}};
                break;
        }
        if (!record.is_null()) s.WriteRecord(record);
        // Taken before the faults are set and before the flow runs, as the reference for rows that
        // must leave the record untouched.
        const json before = s.StoredRecord();
        // The faults come after the seeding because WriteRecord posts to the same /v1/record
        // route. Given without a count, they last until ClearFaults, unlike the limited ones in
        // later tests.
        if (row.fault == Fault::Login) s.server.Fail("POST /v1/login/custom");
        if (row.fault == Fault::Load) s.server.Fail("GET /v1/record");
        if (row.fault == Fault::Save) s.server.Fail("POST /v1/record");

        s.Run();

        switch (row.end) {
            case End::Lobby:
                EXPECT_TRUE(s.lobby);
                EXPECT_EQ(s.flow->state(), State::LobbyLoad);
                break;
            case End::Menu:
                EXPECT_TRUE(s.menu);
                EXPECT_EQ(s.flow->state(), State::FirstRunMenu);
                // Reaching the menu must not log in: without a login file or profile there is no
                // account yet, and one is made only once the player chooses how to go on.
                EXPECT_EQ(s.server.Seen("POST /v1/login/custom"), 0);
                break;
            case End::Retry:
                EXPECT_EQ(s.flow->state(), State::LoginRetryPrompt);
                EXPECT_NE(testsupport::FindMessage("error_login_retry"), nullptr);
                break;
            case End::Quit: {
                EXPECT_EQ(s.flow->state(), State::FatalPrompt);
                OkCancelUI* popup = testsupport::FindMessage("error_login");
                ASSERT_NE(popup, nullptr);
                // Checked on both sides of the click: showing the popup must not quit by itself,
                // only its button may.
                EXPECT_FALSE(engine::Device::quitRequested());
                popup->OnClickCancel();
                EXPECT_TRUE(engine::Device::quitRequested());
                break;
            }
            case End::LowVersion:
                EXPECT_NE(testsupport::FindMessage("low_version"), nullptr);
                EXPECT_FALSE(s.lobby);
                break;
        }
        // Applies to the ends that have no lobby check of their own, and catches a flow that shows
        // a prompt but loads the lobby anyway.
        EXPECT_FALSE(row.end != End::Lobby && s.lobby);

        switch (row.local) {
            case Local::Kept:
                EXPECT_EQ(s.LocalLine(), std::optional<std::string>(localLine));
                break;
            case Local::Cloud:
                EXPECT_EQ(s.LocalLine(), std::optional<std::string>(cloudLine));
                // The profile it replaced stays as the backup.
                if (row.profile) {
                    EXPECT_EQ(Util::ReadRawFromFile("save_v1.dat.bak"),
                              std::optional<std::string>(localLine));
                }
                break;
            case Local::NewLine:
                ASSERT_TRUE(s.LocalLine());
                EXPECT_TRUE(UserManager::IsLoadableLine(*s.LocalLine()));
                // The old profile was removed beforehand, so its line turning up again would mean
                // that the flow had found it somewhere else.
                EXPECT_NE(s.LocalLine(), std::optional<std::string>(localLine));
                break;
            case Local::None:
                EXPECT_FALSE(s.LocalLine());
                break;
        }
        if (row.loginFile || row.profile) {
            // The login file names the account the profile belongs to.
            loginfile::Contents info =
                loginfile::Parse(Util::ReadStringFromFile(loginfile::kFileName).value_or(""));
            // In the profile-only row no login file existed before the run, so the flow must have
            // written it using the id stored in the profile.
            EXPECT_EQ(info.uid, std::optional<std::string>(kAccountId));
        } else {
            EXPECT_FALSE(Util::ReadStringFromFile(loginfile::kFileName));
        }

        // Lifted before the test reads the record itself, so that a fault meant for the flow
        // cannot affect that read.
        s.server.ClearFaults();
        const json after = s.StoredRecord();
        if (row.stored == Stored::Untouched) {
            EXPECT_EQ(after, before);
            continue;
        }
        // A new profile's line cannot be known in advance, so it is taken from the disk after the
        // run; the upload must match the file exactly.
        const std::string expectedLine = row.stored == Stored::Local   ? localLine
                                         : row.stored == Stored::Cloud ? cloudLine
                                                                       : *s.LocalLine();
        EXPECT_EQ(after.value("save", ""), expectedLine);
        EXPECT_EQ(after.value("count", ""), std::to_string(row.storedCount));
        // The seeded records carry session 77. Finding the current session here shows that this
        // run wrote the record and now owns it.
        EXPECT_EQ(after.value("session", ""), std::to_string(BackendManager::GetSession()));
        EXPECT_EQ(after.value("ver", ""), "1.0.0");
    }
}

TEST(StartupFlow, ALoginRetryAsksAgainAndCancelQuits) {
    Startup s;
    s.WriteProfile(3, 1);
    s.WriteLoginFile();
    // Fails exactly one login, so the first attempt brings up the prompt and the retry gets
    // through: two requests in all.
    s.server.Fail("POST /v1/login/custom", 500, 1);
    s.Run();
    ASSERT_EQ(s.flow->state(), State::LoginRetryPrompt);
    testsupport::FindMessage("error_login_retry")->OnClickOK();
    ASSERT_TRUE(s.Until([&] { return s.lobby; }));
    EXPECT_EQ(s.server.Seen("POST /v1/login/custom"), 2);

    Startup t;
    t.WriteProfile(3, 1);
    t.WriteLoginFile();
    // Without a count the login keeps failing, and the prompt is left through cancel, which must
    // both move the flow to Quit and ask the device to quit.
    t.server.Fail("POST /v1/login/custom");
    t.Run();
    ASSERT_EQ(t.flow->state(), State::LoginRetryPrompt);
    testsupport::FindMessage("error_login_retry")->OnClickCancel();
    EXPECT_EQ(t.flow->state(), State::Quit);
    EXPECT_TRUE(engine::Device::quitRequested());
}

TEST(StartupFlow, ANewGameSavesFirstLogsInAndLeavesTheRecordAlone) {
    Startup s;
    // Two failures cover the first login and the first retry; the third login succeeds, which is
    // the count of 3 checked at the end.
    s.server.Fail("POST /v1/login/custom", 500, 2);
    s.Run();
    ASSERT_EQ(s.flow->state(), State::FirstRunMenu);
    s.flow->NewGame();
    EXPECT_FALSE(s.menu);
    ASSERT_TRUE(s.Until([&] { return s.flow->state() == State::NewGameRetryPrompt; }));
    // Captured while the login is still failing. The profile and the login file must already be on
    // disk at this point, so quitting here would not lose the new account's id.
    const std::string id = BackendManager::GetUniqueID();
    const std::optional<std::string> line = s.LocalLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(loginfile::Parse(*Util::ReadStringFromFile(loginfile::kFileName)).uid,
              std::optional<std::string>(id));

    // Each retry logs in with the same new id and profile.
    testsupport::FindMessage("error_login_retry")->OnClickOK();
    ASSERT_TRUE(s.Until([&] { return s.flow->state() == State::NewGameRetryPrompt; }));
    s.h.Step();
    testsupport::FindMessage("error_login_retry")->OnClickOK();
    ASSERT_TRUE(s.Until([&] { return s.lobby; }));
    EXPECT_EQ(BackendManager::GetUniqueID(), id);
    EXPECT_EQ(s.LocalLine(), line);
    EXPECT_EQ(s.server.Seen("POST /v1/login/custom"), 3);
    // A new account has nothing to reconcile, so this road neither reads nor writes the record on
    // its way to the lobby.
    EXPECT_EQ(s.server.Seen("GET /v1/record"), 0);
    EXPECT_EQ(s.server.Seen("POST /v1/record"), 0);
}

TEST(StartupFlow, ARestoreFromThePlatformCloudWritesTheLoginFileAndGoesOn) {
    Startup s;
    // The profile is written only to obtain a valid line and then removed, so the device starts
    // empty and the line lives on in this variable until it is put into the platform cloud.
    const std::string line = s.WriteProfile(4, 444);
    s.RemoveProfile();
    s.Run();
    ASSERT_EQ(s.flow->state(), State::FirstRunMenu);

    // Nothing in the platform cloud: the menu stays.
    s.flow->Restore();
    ASSERT_TRUE(s.Until([] { return testsupport::FindMessage("cloud_load_notfound"); }, 15.0));
    testsupport::FindMessage("cloud_load_notfound")->OnClickOK();
    ASSERT_TRUE(s.Until([&] { return s.flow->state() == State::FirstRunMenu; }));
    EXPECT_FALSE(s.lobby);

    services::PlatformServices::Get().cloud().SetString(UserManager::KEY, line);
    s.flow->Restore();
    ASSERT_TRUE(s.Until([] { return testsupport::FindMessage("cloud_load_success"); }, 15.0));
    testsupport::FindMessage("cloud_load_success")->OnClickOK();
    ASSERT_TRUE(s.Until([&] { return s.lobby; }));
    EXPECT_EQ(s.LocalLine(), std::optional<std::string>(line));
    // Memory was cleared and no login file existed, so the id can only have come from the restored
    // line.
    EXPECT_EQ(BackendManager::GetUniqueID(), kAccountId);
    loginfile::Contents info = loginfile::Parse(*Util::ReadStringFromFile(loginfile::kFileName));
    EXPECT_EQ(info.uid, std::optional<std::string>(kAccountId));
    EXPECT_EQ(info.reg, std::optional<bool>(false));
    // The restore road reaches the lobby without a login.
    EXPECT_FALSE(BackendManager::IsLoggedIn());
}

// Another device of a registered account: its cloud copy becomes this
// device's profile and this run owns the record.
TEST(StartupFlow, AnAccountLoginDownloadsTheCloudCopyAndUploadsTheSession) {
    Startup s;
    const std::string theirs = s.WriteProfile(6, 666);
    // The account: made and registered elsewhere, its copy in the cloud.
    std::string token = s.OtherDeviceToken(kAccountId);
    s.Call("POST", "/v1/account/register",
           json{{"email", "a@example.com"}, {"username", "account_user"}, {"password", "secret1"}},
           token);
    s.RemoveProfile();
    s.Run();
    ASSERT_EQ(s.flow->state(), State::FirstRunMenu);
    s.flow->Login();
    EXPECT_TRUE(s.loginWindow);

    // No cloud copy yet: the message, and the device is logged out again.
    s.flow->AccountLogin("account_user", "secret1");
    ASSERT_TRUE(s.Until([] { return testsupport::FindMessage("cloud_load_notfound"); }));
    EXPECT_FALSE(BackendManager::IsLoggedIn());
    // The flow stays in the login state after a failed attempt, which is what lets the next
    // AccountLogin calls run without going through the menu again.
    EXPECT_EQ(s.flow->state(), State::AccountLogin);
    s.flow->AccountLogin("account_user", "wrong-one");
    ASSERT_TRUE(s.Until([] { return testsupport::FindMessage("error_login"); }));

    // Written by the other device after the first attempt, so the same credentials that found no
    // copy before now find one. Its session 9 must be replaced by this run's when the flow
    // uploads.
    s.Call("POST", "/v1/record",
           json{{"data", {{"save", theirs}, {"ver", "1.0.0"}, {"session", "9"}, {"count", "6"}}}},
           token);
    s.flow->AccountLogin("account_user", "secret1");
    ASSERT_TRUE(s.Until([&] { return s.lobby; }));
    EXPECT_FALSE(s.loginWindow);
    EXPECT_EQ(s.LocalLine(), std::optional<std::string>(theirs));
    EXPECT_EQ(BackendManager::GetUniqueID(), kAccountId);
    loginfile::Contents info = loginfile::Parse(*Util::ReadStringFromFile(loginfile::kFileName));
    EXPECT_EQ(info.uid, std::optional<std::string>(kAccountId));
    EXPECT_EQ(info.reg, std::optional<bool>(true));
    json stored = s.StoredRecord();
    EXPECT_EQ(stored["session"], std::to_string(BackendManager::GetSession()));
    EXPECT_EQ(stored["save"], theirs);
}

TEST(StartupFlow, AnAccountLoginWithoutACloudCopyLeavesTheNewGameRoadOpen) {
    Startup s;
    std::string token = s.OtherDeviceToken(kAccountId);
    s.Call("POST", "/v1/account/register",
           json{{"email", "b@example.com"}, {"username", "account_two"}, {"password", "secret2"}},
           token);
    s.Run();
    s.flow->Login();
    s.flow->AccountLogin("account_two", "secret2");
    ASSERT_TRUE(s.Until([] { return testsupport::FindMessage("cloud_load_notfound"); }));
    // Closing the login window has to lead back to the menu state, from which NewGame can start as
    // if no account login had been tried.
    s.flow->CloseLogin();
    EXPECT_EQ(s.flow->state(), State::FirstRunMenu);
    s.flow->NewGame();
    ASSERT_TRUE(s.Until([&] { return s.lobby; }));
    // The new game has its own account, not the registered one.
    EXPECT_FALSE(BackendManager::GetUsername());
}

TEST(StartupFlow, ARegistrationWhoseUploadFailedIsRegisteredAndUploadedLater) {
    // Uses the plain World because no start-up flow is involved: the profile is saved and the
    // device logged in by hand, the state a running game would be in when the player registers.
    onlinetest::World w;
    w.Start();
    UserManager::Save();
    w.LogIn();
    const std::string token = w.OtherDeviceToken(BackendManager::GetUniqueID());
    // Someone else holds the name already.
    std::string other = w.OtherDeviceToken("another-players-device-id-0001");
    w.Call("POST", "/v1/account/register",
           json{{"email", "e@example.com"}, {"username", "taken_name"}, {"password", "secret5"}},
           other);
    std::vector<std::string> messages;
    // Each Register call answers through this callback, and messages.size() tells the answers
    // apart: 1 after the first call, 2 after the second.
    auto record = [&](const std::string& m) { messages.push_back(m); };
    accountflow::Register("c@example.com", "taken_name", "secret3", record);
    ASSERT_TRUE(w.Until([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0], "register_used_id");
    EXPECT_FALSE(BackendManager::IsRegistered());

    // The registration succeeds, its upload does not, and neither does the
    // first read of the retry.
    w.server.Fail("POST /v1/record", 500, 1);
    w.server.Fail("GET /v1/record", 500, 1);
    accountflow::Register("d@example.com", "player_four", "secret4", record);
    ASSERT_TRUE(w.Until([&] { return messages.size() == 2; }));
    // The answer reports the failed upload, yet the account counts as registered both in memory
    // and in the login file. The two outcomes are kept apart, so a failed upload does not undo the
    // registration.
    EXPECT_EQ(messages[1], "cloud_save_failure");
    EXPECT_TRUE(BackendManager::IsRegistered());
    EXPECT_EQ(loginfile::Parse(*Util::ReadStringFromFile(loginfile::kFileName)).reg,
              std::optional<bool>(true));
    EXPECT_FALSE(w.Record(token).contains("save"));
    // Turns the retry delay into frames at 60 a second, plus one to get past the boundary. The
    // wait that follows leaves time for a further attempt after the failed read.
    w.h.Step(static_cast<int>(BackendManager::kCheckRetrySeconds * 60) + 1);
    ASSERT_TRUE(w.Until([&] { return w.Record(token).contains("save"); }));
    EXPECT_EQ(w.Record(token)["save"], *UserManager::LoadFromFile());
    EXPECT_EQ(w.Record(token)["session"], std::to_string(BackendManager::GetSession()));

    // A clean registration answers success.
    onlinetest::World v;
    v.Start();
    UserManager::Save();
    v.LogIn();
    // Emptied so that the size check counts from zero again; an empty message is the answer for
    // success.
    messages.clear();
    accountflow::Register("f@example.com", "player_five", "secret6", record);
    ASSERT_TRUE(v.Until([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0], "");
    EXPECT_TRUE(BackendManager::IsRegistered());
}

TEST(StartupFlow, RegisterMessagesByCode) {
    struct Case {
        int code;
        const char* message;
    };
    // Several codes share one text, for example 1006 and 1046, or 1009 and 1065, so the mapping
    // cannot be reversed. EXPECT_STREQ compares the characters, where EXPECT_EQ would compare the
    // two pointers.
    for (Case c : {Case{1005, "register_invalid_email"}, Case{1006, "register_used_email"},
                   Case{1046, "register_used_email"}, Case{1007, "register_invalid_id"},
                   Case{1008, "register_invalid_password"}, Case{1009, "register_used_id"},
                   Case{1065, "register_used_id"}, Case{1010, "register_failure"},
                   Case{1090, "register_failure"}})
        EXPECT_STREQ(accountflow::RegisterMessage(c.code), c.message) << c.code;
}

}  // namespace
