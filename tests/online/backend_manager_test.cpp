/*
 * Checks BackendManager first without a backend (clock, session number, login file) and then
 * against a test server that counts requests per route and can make them fail. Requests are
 * answered later through callbacks, so the tests start a call, run frames until a condition holds,
 * and only then look at the result; a further short wait gives unwanted answers time to show up.
 * Logging in opens the way to the rest: cloud record, statistics, server time, news and relay
 * tickets. The session number drawn for each run is what marks a cloud record as this run's own,
 * and the checked save rests on it.
 */
#include "online/backend_manager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/util/util.h"
#include "online/login_file.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/stored_form.h"
#include "profile/user_manager.h"
#include "tests/online/online_fixture.h"
#include "tests/support/popup_probe.h"

namespace {

using onlinetest::json;
using onlinetest::OnlineTest;

// ---------------------------------------------------------------- without a backend

TEST(BackendManager, ServerTimeStartsAtTheDeviceClockAndAdvancesOnRequest) {
    testsupport::EngineHarness h;
    BackendManager::Initialize();
    const int64_t start = Util::GetSystemTime();
    EXPECT_EQ(BackendManager::GetNetworkTime(false), start);
    h.wallClock().AdvanceSeconds(90.5);
    EXPECT_EQ(BackendManager::GetNetworkTime(false), start);
    // Passing false returns the time as last worked out, while true first adds the device time
    // gone by. The 90.5 seconds count as 90 because the time is kept in whole seconds.
    EXPECT_EQ(BackendManager::GetNetworkTime(true), start + 90);
    // Reading the time from the device clock does not set this flag; it tells that a time from the
    // server has arrived.
    EXPECT_FALSE(BackendManager::IsUpdateNetworkTime());
    EXPECT_FALSE(BackendManager::GetUsername());
}

// Cloud records are told apart by session number, so two runs started at the same moment must not
// share one. The harness gives each round the same clock, and a session taken from the time would
// therefore repeat and leave fewer than three entries in the set.
TEST(BackendManager, EachRunHasARandomSessionNotTheClock) {
    std::set<int64_t> sessions;
    for (int run = 0; run < 3; ++run) {
        testsupport::EngineHarness h;  // the same clock every time
        BackendManager::Initialize();
        EXPECT_GT(BackendManager::GetSession(), 0);
        EXPECT_NE(BackendManager::GetSession(), Util::GetSystemTime());
        sessions.insert(BackendManager::GetSession());
    }
    EXPECT_EQ(sessions.size(), 3u);
}

// Initialize draws a session only when it creates the manager itself. A component that is already
// in the scene is taken as it is, with its session still 0, and repeated calls add no second one.
TEST(BackendManager, AnExistingHolderIsAdoptedWithoutASessionStamp) {
    testsupport::EngineHarness h;
    engine::GameObject::Create("Holder")->AddComponent<BackendManager>();
    BackendManager::Initialize();
    BackendManager::Initialize();
    EXPECT_EQ(BackendManager::GetSession(), 0);
    EXPECT_EQ(engine::FindObjectsOfType<BackendManager>().size(), 1u);
}

TEST(BackendManager, TheLoginFileIsPrivateAndAnUnusableOneCountsAsAbsent) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    const std::string id = "0123456789abcdef0123456789abcdef";
    BackendManager::_uniqueID = id;
    ASSERT_TRUE(BackendManager::SaveLoginInfo(true));
    const std::string path = Util::PathForDocumentsFile(loginfile::kFileName);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions, which must let only the owner
    // read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(Util::ReadStringFromFile(loginfile::kFileName),
              std::optional<std::string>(loginfile::Build(id, true)));

    BackendManager::_uniqueID = "";
    BackendManager::SaveLoginInfo(false);  // clears the flag
    BackendManager::_uniqueID = "";
    Util::WriteStringToFile(loginfile::Build(id, true), loginfile::kFileName);
    // The flag in memory was cleared above, so a registered state after this call can only have
    // come from the file.
    EXPECT_TRUE(BackendManager::LoadLoginInfo());
    EXPECT_EQ(BackendManager::GetUniqueID(), id);
    EXPECT_TRUE(BackendManager::IsRegistered());

    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: a line that is not in the stored form
        bool loaded;
    };
    // The id alone decides whether a load succeeds: with a usable id, a missing or unreadable reg
    // value does no harm, while a good reg value cannot rescue a short or missing id.
    const Case cases[] = {
        {"usable id, bad reg", R"(<save><info uid=")" + id + R"(" reg="maybe"/></save>)", true},
        {"usable id, no reg", R"(<save><info uid=")" + id + R"("/></save>)", true},
        {"short id", R"(<save><info uid="short" reg="True"/></save>)", false},
        {"no id", R"(<save><info reg="True"/></save>)", false},
        {"not XML", "<save", false},
        {"damaged file", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed load must leave the id in memory untouched, and this marker makes that visible.
        // A successful one replaces it.
        BackendManager::_uniqueID = "held-before-the-load";
        if (c.text)
            Util::WriteStringToFile(*c.text, loginfile::kFileName);
        else
            Util::WriteRawToFile("AF1:garbage:00000000", loginfile::kFileName);
        EXPECT_EQ(BackendManager::LoadLoginInfo(), c.loaded);
        EXPECT_EQ(BackendManager::GetUniqueID(), c.loaded ? id : "held-before-the-load");
    }
    std::filesystem::remove(path);
    // A file that is not there gives the same answer as one that cannot be used.
    EXPECT_FALSE(BackendManager::LoadLoginInfo());
    // The capture has been running since the start of the test, so this covers the saves and the
    // failed loads as well as the good ones.
    EXPECT_FALSE(log.Contains(id));
}

// ---------------------------------------------------------------- logins

TEST_F(OnlineTest, GuestLoginCreatesTheAccountAndASecondOneSendsNothing) {
    EXPECT_FALSE(BackendManager::IsLoggedIn());
    LogIn();
    EXPECT_TRUE(BackendManager::IsLoggedIn());
    EXPECT_FALSE(BackendManager::GetPlayerId().empty());
    EXPECT_FALSE(BackendManager::GetUsername());
    // The server time and the news follow every login.
    ASSERT_TRUE(Until([] { return BackendManager::IsUpdateNetworkTime(); }));
    ASSERT_TRUE(Until([&] { return server.Seen("GET /v1/news") == 1; }));

    // A login while already logged in is dropped without an answer, so a caller must not wait for
    // its callback. The request count shows that nothing went out either.
    bool called = false;
    BackendManager::Login([&](bool) { called = true; });
    Settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(server.Seen("POST /v1/login/custom"), 1);

    // After a logout the next guest login reaches the same account.
    const std::string account = BackendManager::GetPlayerId();
    // Logging out ends the session but keeps the device's unique id, which is how the next guest
    // login finds the same account.
    BackendManager::Logout();
    EXPECT_FALSE(BackendManager::IsLoggedIn());
    LogIn();
    EXPECT_EQ(BackendManager::GetPlayerId(), account);
}

TEST_F(OnlineTest, LoginFailuresAnswerFalse) {
    // Makes one request fail with status 500. Answers are collected in a list, so the comparison
    // below checks their number as well as their value.
    server.Fail("POST /v1/login/custom", 500, 1);
    std::vector<bool> answers;
    BackendManager::Login([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_FALSE(BackendManager::IsLoggedIn());
    // An id the backend cannot accept fails the same way.
    BackendManager::_uniqueID = "short";
    answers.clear();
    BackendManager::Login([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(OnlineTest, RegistrationAndTheTwoLoginsOfARegisteredAccount) {
    testsupport::LogCapture log;
    // Starts from a device that is not registered, so that the flag found further down must come
    // from the second guest login.
    BackendManager::SaveLoginInfo(false);
    LogIn();
    std::vector<int> codes;
    auto record = [&](int code) { codes.push_back(code); };
    BackendManager::Register("not-an-address", "player_one", "secret1", record);
    // Waiting here before the next request fixes the order of the codes: 1005 for the malformed
    // address, then 0 for success.
    ASSERT_TRUE(Until([&] { return codes.size() == 1; }));
    BackendManager::Register("one@example.com", "player_one", "secret1", record);
    ASSERT_TRUE(Until([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes, (std::vector<int>{1005, 0}));
    // A registration alone changes neither the flag nor the name.
    EXPECT_FALSE(BackendManager::IsRegistered());
    EXPECT_FALSE(BackendManager::GetUsername());

    // The next guest login finds the name and marks the device registered.
    BackendManager::Logout();
    LogIn();
    EXPECT_EQ(BackendManager::GetUsername(), std::optional<std::string>("player_one"));
    EXPECT_EQ(BackendManager::GetEmail(), std::optional<std::string>("one@example.com"));
    EXPECT_TRUE(BackendManager::IsRegistered());
    // The flag must have reached the login file as well as memory, or it would be gone on the next
    // start.
    EXPECT_EQ(loginfile::Parse(*Util::ReadStringFromFile(loginfile::kFileName)).reg,
              std::optional<bool>(true));

    // Account logins: a wrong password leaves no name behind; the right one
    // takes the server's name and leaves the flag to the caller.
    BackendManager::Logout();
    BackendManager::SaveLoginInfo(false);
    std::vector<bool> answers;
    BackendManager::Login("player_one", "wrong-password", [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 1; }));
    EXPECT_FALSE(answers[0]);
    // The name used in the attempt must not stay behind, since the rest of the program reads it as
    // the name of the account.
    EXPECT_FALSE(BackendManager::GetUsername());
    BackendManager::Login("player_one", "secret1", [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[1]);
    EXPECT_EQ(BackendManager::GetUsername(), std::optional<std::string>("player_one"));
    EXPECT_FALSE(BackendManager::IsRegistered());

    // Covers the whole test, including the refused registration and the failed login, whose error
    // paths must keep passwords, address and device id out of the log too.
    for (const char* secret : {"secret1", "wrong-password", "one@example.com"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
    EXPECT_FALSE(log.Contains(BackendManager::GetUniqueID()));
}

// ---------------------------------------------------------------- the cloud record

struct Loaded {
    bool called = false;
    bool success = false;
    std::string data;
    // The defaults of -1 differ from the 0 that a load reports for a missing count or session, so
    // a load that was never answered cannot be taken for one that found nothing.
    int count = -1;
    int64_t session = -1;
};

// Adds a second device to the logged-in client: a separate session token for the same account.
// Through it a test can write and read the record without going through BackendManager, which
// shows what is really stored and lets the record change behind the client's back.
class CloudRecord : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        LogIn();
        other = OtherDeviceToken(BackendManager::GetUniqueID());
        ASSERT_FALSE(other.empty());
    }
    // Turns the asynchronous load into a direct call. A record from a newer version brings up a
    // message and no callback, so the wait ends on either of them, and called stays false in the
    // message case. The short wait afterwards lets a late answer still arrive.
    Loaded LoadNow() {
        Loaded out;
        BackendManager::Load([&](bool ok, const std::string& d, int c, int64_t s) {
            out = {true, ok, d, c, s};
        });
        Until([&] { return out.called || testsupport::FindMessage("low_version"); }, 5.0);
        Settle(0.05);
        return out;
    }
    // Writes only the keys given; the others in the stored record keep their values. Tests use
    // this to change the session alone.
    void OtherWrites(const json& data) {
        json r = Call("POST", "/v1/record", json{{"data", data}}, other);
        ASSERT_EQ(r["_status"], 200) << r.dump();
    }
    // Two profile lines that load.
    static std::pair<std::string, std::string> TwoProfileLines() {
        // Saves a profile with food 999 and reads its line back, then does the same with food 1.
        // The pair holds the food 1 line first, and that one is also left in the local file, so
        // callers can tell the two profiles apart by comparing text.
        UserManager::SetFood(999);
        UserManager::Save();
        std::string b = *UserManager::LoadFromFile();
        UserManager::SetFood(1);
        UserManager::Save();
        return {*UserManager::LoadFromFile(), b};
    }
    std::string other;  // the other device's session token
};

TEST_F(CloudRecord, NoRecordThenOneWrittenWithThisRunsSession) {
    // An account without a record is a successful load with empty data, not a failure. Callers
    // tell the two apart by the success flag.
    Loaded none = LoadNow();
    EXPECT_TRUE(none.called && none.success);
    EXPECT_EQ(none.data, "");
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.session, 0);

    std::vector<bool> saves;
    BackendManager::Save(std::string("line"), 7, [&](bool ok) { saves.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !saves.empty(); }));
    EXPECT_EQ(saves, (std::vector<bool>{true}));
    Loaded back = LoadNow();
    EXPECT_TRUE(back.success);
    EXPECT_EQ(back.data, "line");
    EXPECT_EQ(back.count, 7);
    // The save stamps the record with this run's session, which later checked saves compare with
    // their own.
    EXPECT_EQ(back.session, BackendManager::GetSession());
    EXPECT_EQ(Record(other)["ver"], "1.0.0");

    // Nothing to upload is refused without a request.
    const int writes = server.Seen("POST /v1/record");
    BackendManager::Save(std::nullopt, 8, [&](bool ok) { saves.push_back(ok); });
    BackendManager::Save(std::string(), 8, [&](bool ok) { saves.push_back(ok); });
    ASSERT_TRUE(Until([&] { return saves.size() == 3; }));
    EXPECT_EQ(saves, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(server.Seen("POST /v1/record"), writes);

    server.Fail("GET /v1/record", 500, 1);
    Loaded failed = LoadNow();
    EXPECT_TRUE(failed.called);
    EXPECT_FALSE(failed.success);
    // A failed load reports session 0, the same as an empty account, so the session must not be
    // read without looking at success first.
    EXPECT_EQ(failed.session, 0);
}

// This build is 1.0.0, and versions are compared part by part as numbers. Joined digits would make
// 0.9.10 into 910 and call it newer than 100. Records from a version that is older, equal, missing
// or unreadable load normally; a newer one gives no answer but a message whose OK button asks the
// program to quit.
TEST_F(CloudRecord, TheVersionRuleComparesPartsAndStopsAtANewerWriter) {
    struct Case {
        const char* name;
        json record;
        bool answered;
        int count;
        int64_t session;
    };
    // Counts and sessions are stored as text. A count that is no number or is missing becomes 0, a
    // missing session becomes 0, and a negative session is read as it stands.
    const Case cases[] = {
        {"older version",
         {{"save", "s"}, {"ver", "0.9.10"}, {"count", "3"}, {"session", "5"}},
         true,
         3,
         5},
        {"equal with fewer parts", {{"save", "s"}, {"ver", "1.0"}, {"count", "3"}}, true, 3, 0},
        {"no version is 1.0.0", {{"save", "s"}, {"count", "x"}, {"session", "-4"}}, true, 0, -4},
        {"unreadable version", {{"save", "s"}, {"ver", "1.0.x"}}, true, 0, 0},
        {"newer patch", {{"save", "s"}, {"ver", "1.0.1"}}, false, 0, 0},
        {"newer by a two-digit part", {{"save", "s"}, {"ver", "1.0.10"}}, false, 0, 0},
    };
    int account = 0;
    EXPECT_FALSE(engine::Device::quitRequested());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh account for each record, since writes merge keys.
        BackendManager::Logout();
        BackendManager::_uniqueID = "version-rule-account-" + std::to_string(++account);
        LogIn();
        other = OtherDeviceToken(BackendManager::GetUniqueID());
        OtherWrites(c.record);
        Loaded got = LoadNow();
        EXPECT_EQ(got.called, c.answered);
        OkCancelUI* popup = testsupport::FindMessage("low_version");
        ASSERT_EQ(popup != nullptr, !c.answered);
        if (c.answered) {
            EXPECT_EQ(got.count, c.count);
            EXPECT_EQ(got.session, c.session);
        } else {
            popup->OnClickOK();
            EXPECT_TRUE(engine::Device::quitRequested());
            // One frame lets the message go away; otherwise the next case would find this one and
            // take it for its own.
            h.Step();  // closed
        }
    }
}

// The plain save puts this run's session on the record, so the checked save that follows finds its
// own number and may write. Each save keeps its own callback, although the second starts while the
// first is still under way.
TEST_F(CloudRecord, ACheckedSaveWritesWhileTheRecordIsThisRuns) {
    auto [mine, _] = TwoProfileLines();
    std::vector<std::string> answers;
    BackendManager::Save(std::string("first"), 1,
                         [&](bool ok) { answers.push_back(ok ? "plain ok" : "plain failed"); });
    // Started before the plain save answered, each hears only its own outcome.
    BackendManager::SaveWithCheck(
        mine, 2, [&](bool ok) { answers.push_back(ok ? "checked ok" : "checked failed"); });
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    // Leaves time for a callback that fires twice, which the exact comparison of the list would
    // then show.
    Settle(0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"plain ok", "checked ok"}));
    json rec = Record(other);
    EXPECT_EQ(rec["save"], mine);
    // The newer count and text have replaced those of the plain save, so the writes arrived in the
    // order they were asked for.
    EXPECT_EQ(rec["count"], "2");
    EXPECT_EQ(rec["session"], std::to_string(BackendManager::GetSession()));
}

// Device A (this client) started first; device B took the record over.
TEST_F(CloudRecord, AnotherDevicesSessionHandsTheProfileOverAndQuits) {
    auto [mine, theirs] = TwoProfileLines();
    struct Case {
        const char* name;
        bool raceBetweenReadAndWrite;
    };
    for (Case c : {Case{"seen at the read", false}, Case{"taken between read and write", true}}) {
        SCOPED_TRACE(c.name);
        // The first case ends with the other device's profile in the local file, so each case puts
        // this device's own line back before it starts.
        UserManager::SaveToFile(mine);
        const json theirRecord = {
            {"save", theirs}, {"ver", "1.0.0"}, {"session", "4242"}, {"count", "9"}};
        if (c.raceBetweenReadAndWrite) {
            // For the race the record first carries this run's session, so the read finds nothing
            // wrong. The other device's write then lands just before the client's own write is
            // passed on, and the change of owner has to be noticed at the write.
            OtherWrites({{"session", std::to_string(BackendManager::GetSession())}});
            server.BeforeForwarding("POST /v1/record",
                                    [this, theirRecord] { OtherWrites(theirRecord); });
        } else {
            OtherWrites(theirRecord);
        }
        bool answered = false;
        BackendManager::SaveWithCheck(mine, 5, [&](bool) { answered = true; });
        ASSERT_TRUE(Until([] { return testsupport::FindMessage("other_device_error"); }));
        // The profile of the device that took over replaces the local one, and it is already on
        // disk while the message is still open.
        EXPECT_EQ(UserManager::LoadFromFile(), std::optional<std::string>(theirs));
        // The other device's record must be whole, so not even a part of this client's save may
        // have been merged into it.
        EXPECT_EQ(Record(other), theirRecord);
        // After a handover the save's callback is not called. The message and its OK button take
        // the place of an answer.
        EXPECT_FALSE(answered);
        // Showing the message must not quit by itself. This can be checked only in the first case,
        // since by the second one the earlier OK has already asked for it.
        if (!c.raceBetweenReadAndWrite) {
            EXPECT_FALSE(engine::Device::quitRequested());
        }
        testsupport::FindMessage("other_device_error")->OnClickOK();
        EXPECT_TRUE(engine::Device::quitRequested());
        Settle(0.1);
    }
}

TEST_F(CloudRecord, AFailedReadWritesNothingAndTriesAgainLater) {
    auto [mine, _] = TwoProfileLines();
    OtherWrites({{"save", "theirs"}, {"session", "4242"}, {"count", "9"}});
    // The read fails: the record may be another device's, so nothing is written.
    server.Fail("GET /v1/record", 500, 1);
    std::vector<bool> saves;
    BackendManager::SaveWithCheck(mine, 5, [&](bool ok) { saves.push_back(ok); });
    ASSERT_TRUE(Until([&] { return server.Seen("GET /v1/record") == 1; }));
    Settle();
    // The other device's write above does not show in this count, so 0 means that the client
    // itself has sent no write.
    EXPECT_EQ(server.Seen("POST /v1/record"), 0);
    // A failed read is not reported as a failed save. The save stays pending and answers once a
    // later try has settled it.
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(Record(other)["save"], "theirs");

    // The retry reads the record and hands over.
    h.Step(static_cast<int>(BackendManager::kCheckRetrySeconds * 60) + 1);
    // The steps before this turn the retry delay into frames at 60 a second, plus one to get past
    // the limit; a delay of 2 s would take 121.
    ASSERT_TRUE(Until([] { return testsupport::FindMessage("other_device_error"); }));
    EXPECT_EQ(server.Seen("POST /v1/record"), 0);
    EXPECT_EQ(Record(other)["save"], "theirs");

    // With the record this run's own, the retry writes it.
    testsupport::FindMessage("other_device_error")->OnClickOK();
    h.Step();
    // Changes only the session, which makes the record this run's own again while the other
    // device's text stays in it. The final check can then show that the retry has replaced that
    // text.
    OtherWrites({{"session", std::to_string(BackendManager::GetSession())}});
    server.Fail("GET /v1/record", 500, 1);
    BackendManager::SaveWithCheck(mine, 6, [&](bool ok) { saves.push_back(ok); });
    Settle();
    EXPECT_TRUE(saves.empty());
    h.Step(static_cast<int>(BackendManager::kCheckRetrySeconds * 60) + 1);
    ASSERT_TRUE(Until([&] { return !saves.empty(); }));
    // Exactly one answer for the whole save, given by the retry that succeeded and not by the read
    // that failed.
    EXPECT_EQ(saves, (std::vector<bool>{true}));
    EXPECT_EQ(Record(other)["save"], mine);
}

// ---------------------------------------------------------------- statistics

TEST_F(OnlineTest, StatisticsReachTheLeaderboardsInOrder) {
    // Posting while logged out sends nothing.
    BackendManager::SendScore(1, 1, 1, 1);
    Settle(0.1);
    EXPECT_EQ(server.Seen("POST /v1/statistics"), 0);

    LogIn();
    BackendManager::SetNickname("me");
    // A second account, so the board has somebody to rank against. Its score of 10 kills is posted
    // directly and does not add to the count of this client's posts.
    const std::string rival = OtherDeviceToken("rival-device-id-000000000000");
    Call("POST", "/v1/statistics", json{{"statistics", {{{"name", "Kill"}, {"value", 10}}}}},
         rival);

    // A negative value leaves its statistic out of the post, so here no entry for "Rank" or "Team"
    // is made.
    BackendManager::SendScore(-1, -1, 3, 120);  // only "Kill" and "Time"
    ASSERT_TRUE(Until([&] { return server.Seen("POST /v1/statistics") == 1; }));
    // The count goes up when the request is seen, not when it has been answered. The extra wait
    // gives the scores time to be stored before the ranks are asked for.
    Settle(0.2);
    BackendManager::LoadRank("Rank");
    BackendManager::LoadRank("Kill");
    BackendManager::LoadRank("Time");
    BackendManager::LoadLeaderboard("Kill");
    ASSERT_TRUE(Until([] {
        return BackendManager::GetRankerList("Kill") && BackendManager::GetRank("Kill") > 0 &&
               BackendManager::GetRank("Time") > 0;
    }));
    Settle(0.1);
    // Without a posted value the rank stays at -1, and its text form is a dash.
    EXPECT_EQ(BackendManager::GetRank("Rank"), -1);  // nothing posted
    EXPECT_EQ(BackendManager::GetRankString("Rank"), "-");
    // 3 kills stand below the rival's 10, which gives second place; ranks count from 1.
    EXPECT_EQ(BackendManager::GetRank("Kill"), 2);
    EXPECT_EQ(BackendManager::GetRankString("Kill"), "2");
    const std::vector<RankerInfo>& top = *BackendManager::GetRankerList("Kill");
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]._nickName, "Player_Unknown");  // the rival has no display name
    EXPECT_EQ(top[0]._score, 10);
    EXPECT_EQ(top[1]._nickName, "me");
    EXPECT_EQ(top[1]._score, 3);

    // All four, and the board reorders.
    BackendManager::SendScore(1200, 0, 12, 130);
    ASSERT_TRUE(Until([&] { return server.Seen("POST /v1/statistics") == 2; }));
    Settle(0.2);
    BackendManager::LoadRank("Rank");
    // The team score posted was 0 and still earns a rank, so zero counts as a score and only a
    // negative value is left out.
    BackendManager::LoadRank("Team");
    BackendManager::LoadLeaderboard("Kill");
    // The old list stays readable until the new one arrives, so a list being there proves nothing.
    // Waiting for a top score of 12 makes sure that the second load has come in.
    ASSERT_TRUE(Until([] {
        return BackendManager::GetRank("Rank") == 1 && BackendManager::GetRank("Team") == 1 &&
               BackendManager::GetRankerList("Kill")->at(0)._score == 12;
    }));
    EXPECT_EQ(BackendManager::GetRankerList("Kill")->at(0)._nickName, "me");
}

// ---------------------------------------------------------------- time, news, tickets

TEST_F(OnlineTest, ServerTimeFromTheBackendPlusDeviceTimeSinceItCame) {
    // The device clock of the harness is set to 2026; the backend runs on
    // the real clock, so the two are easy to tell apart.
    const int64_t device = BackendManager::GetNetworkTime(false);
    LogIn();
    ASSERT_TRUE(Until([] { return BackendManager::IsUpdateNetworkTime(); }));
    // Ten million ticks make one second, so network time is Unix seconds plus a fixed offset. The
    // same sum on the real clock gives the value to expect from the server.
    const int64_t realNow = engine::kTicksAtUnixEpoch / 10'000'000 +
                            std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    const int64_t fromServer = BackendManager::GetNetworkTime(false);
    EXPECT_NE(fromServer, device);
    // The tolerance covers the time the request takes and the cutting to whole seconds on both
    // sides.
    EXPECT_NEAR(static_cast<double>(fromServer), static_cast<double>(realNow), 5.0);
    h.wallClock().AdvanceSeconds(90);
    EXPECT_EQ(BackendManager::GetNetworkTime(false), fromServer);
    EXPECT_EQ(BackendManager::GetNetworkTime(true), fromServer + 90);
    BackendManager::LoadTime();
    // Asking again clears the flag at once, and the answer sets it. A caller can therefore wait on
    // the flag for a fresh time.
    EXPECT_FALSE(BackendManager::IsUpdateNetworkTime());
    ASSERT_TRUE(Until([] { return BackendManager::IsUpdateNetworkTime(); }));
}

TEST_F(OnlineTest, NewsAfterALoginFilteredForThisBuild) {
    // The entries are published before the login, because the login is what fetches the news. The
    // version entry is a list: "0.9.0" alone leaves out this 1.0.0 build, while "0.9.0, 1.0.0"
    // includes it. The third entry names no version, so only its platform has to fit.
    server.PublishNews("old", R"({"ver": "0.9.0", "d_en": {"title": "old"}})");
    server.PublishNews("ours", R"({"ver": "0.9.0, 1.0.0", "d_en": {"title": "ours"}})");
    server.PublishNews("newest",
                       R"({"os": "android", "d_en": {"title": "newest", "detail": "d"}})");
    LogIn();
    ASSERT_TRUE(Until([] { return !BackendManager::GetNewsList().empty(); }));
    const std::vector<NewsData>& news = BackendManager::GetNewsList();
    ASSERT_EQ(news.size(), 2u);
    // The list runs from the newest entry to the oldest, the reverse of the order of publishing.
    EXPECT_EQ(news[0]._title, std::optional<std::string>("newest"));
    EXPECT_EQ(news[0]._detail, std::optional<std::string>("d"));
    EXPECT_EQ(news[1]._title, std::optional<std::string>("ours"));
}

TEST_F(OnlineTest, RelayTicketsAreCachedAndRenewedWhenTheyRunOut) {
    std::vector<std::optional<RelayTicket>> got;
    auto record = [&](const std::optional<RelayTicket>& t) { got.push_back(t); };
    BackendManager::GetRelayTicket(record);  // logged out: none
    ASSERT_TRUE(Until([&] { return got.size() == 1; }));
    // Being logged out is answered with an empty ticket and no request, so the callback still
    // comes and has to check for a value.
    EXPECT_FALSE(got[0]);
    EXPECT_EQ(server.Seen("POST /v1/relay-ticket"), 0);

    LogIn();
    BackendManager::GetRelayTicket(record);
    // This call comes while the first is still waiting, so it joins that request. Both callbacks
    // get the same ticket, and the count further down stays at 1.
    BackendManager::GetRelayTicket(record);  // both answered by one request
    ASSERT_TRUE(Until([&] { return got.size() == 3; }));
    ASSERT_TRUE(got[1] && got[2]);
    EXPECT_EQ(got[1]->userId, BackendManager::GetPlayerId());
    EXPECT_EQ(got[1]->ticket, got[2]->ticket);
    // Checked at ten seconds before its end, a ticket must still be valid for this player under
    // the server's key.
    EXPECT_EQ(ticket::Check(server.key(), got[1]->userId, got[1]->ticket, got[1]->expires - 10),
              ticket::Verdict::Valid);
    BackendManager::GetRelayTicket(record);
    ASSERT_TRUE(Until([&] { return got.size() == 4; }));
    EXPECT_EQ(got[3]->ticket, got[1]->ticket);
    EXPECT_EQ(server.Seen("POST /v1/relay-ticket"), 1);

    // Within a minute of its end a ticket is renewed.
    const int64_t left = got[1]->expires - (BackendManager::GetNetworkTime(true) -
                                            engine::kTicksAtUnixEpoch / 10'000'000);
    // The ticket's end is in Unix seconds, so the fixed offset was taken off the network time
    // before subtracting. Moving the clock by left - 30 leaves half a minute: a ticket with 600 s
    // to go is moved on by 570 s. It has not run out yet, but it is close enough to its end to be
    // replaced.
    h.wallClock().AdvanceSeconds(static_cast<double>(left - 30));
    BackendManager::GetRelayTicket(record);
    ASSERT_TRUE(Until([&] { return got.size() == 5; }));
    ASSERT_TRUE(got[4]);
    EXPECT_EQ(server.Seen("POST /v1/relay-ticket"), 2);
}

}  // namespace
