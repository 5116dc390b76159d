// The program's road through its scenes: from "LogoScene" on a fresh
// device to "LobbyScene", two devices of one account, statistics after a
// match, the restore road, and the lobby's once-only work and back key.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "foundation/util/util.h"
#include "lobby/notice_ui.h"
#include "lobby/startup_flow.h"
#include "match/network_manager.h"
#include "match/play_manager.h"
#include "online/backend_manager.h"
#include "online/login_file.h"
#include "platform/core/device.h"
#include "platform/services/platform_services.h"
#include "profile/user_manager.h"
#include "scenes/lobby_scene.h"
#include "scenes/logo_scene.h"
#include "tests/scenes/scene_world.h"
#include "tests/support/popup_probe.h"
#include "tests/support/test_backend.h"

namespace {

using scenetest::Device;

class Scenes : public scenetest::SceneWorld {
protected:
    // A fresh device: first-run menu, "new game" by a tap, into the lobby;
    // the texts the status line showed on the way.
    std::vector<std::string> NewGameToLobby(Device& d) {
        std::vector<std::string> shown;
        NewGameToLobbyInto(d, shown);
        return shown;
    }
    void NewGameToLobbyInto(Device& d, std::vector<std::string>& shown) {
        d.Launch();
        ASSERT_TRUE(Until([&] {
            return d.Do([] {
                LoadingScene* s = LoadingScene::Current();
                return s && s->flow().state() == StartupFlow::State::FirstRunMenu;
            });
        }));
        EXPECT_TRUE(d.Do([] { return LoadingScene::Current()->_menu->activeSelf(); }));
        ASSERT_TRUE(d.Tap("Canvas/Menu/NewGameButton"));
        ASSERT_TRUE(Until([&] {
            d.Do([&] {
                LoadingScene* s = LoadingScene::Current();
                if (!s) return;
                const std::string& text = s->_process->text();
                if (shown.empty() || shown.back() != text) shown.push_back(text);
            });
            return InLobby(d, 1);
        }));
    }
    static bool InLobby(Device& d, int entries) {
        return d.Do(
            [entries] { return LobbyScene::Current() && LobbyScene::EntryCount() == entries; });
    }
    // Back from a match: the lobby scene loads again.
    void ReenterLobby(Device& d) {
        const int entries = d.Do([] { return LobbyScene::EntryCount(); });
        d.Do([] { engine::SceneManager::LoadScene(LobbyScene::kSceneName); });
        ASSERT_TRUE(Until([&] { return InLobby(d, entries + 1); }));
    }
    // The backend's view of the account, as another client of it sees it
    // (one session of its own: an account keeps only its newest few).
    nlohmann::json Record(Device& d) {
        std::string id = d.Do([] { return BackendManager::GetUniqueID(); });
        httplib::Client c(server.serverUrl());
        std::string& token = tokens[id];
        if (token.empty()) {
            nlohmann::json login = {
                {"title_id", "ashfallow"}, {"custom_id", id}, {"create", false}};
            auto r = c.Post("/v1/login/custom", login.dump(), "application/json");
            token = nlohmann::json::parse(r->body).value("session_token", "");
        }
        auto rec = c.Get("/v1/record", {{"Authorization", "Bearer " + token}});
        return nlohmann::json::parse(rec->body)["data"];
    }
    std::map<std::string, std::string> tokens;
};

TEST_F(Scenes, AFreshDeviceGoesFromTheLogoThroughANewGameIntoTheLobby) {
    Device& a = NewDevice();
    const std::vector<std::string> status = NewGameToLobby(a);
    // The lobby's load shows its percentage from 30 up.
    std::vector<int> percents;
    for (const std::string& text : status)
        if (!text.empty() && text.back() == '%') percents.push_back(std::stoi(text));
    ASSERT_FALSE(percents.empty());
    for (int p : percents) EXPECT_GE(p, 30);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    a.Do([&] {
        EXPECT_TRUE(BackendManager::IsLoggedIn());
        // A new game saved its profile and login file, and left the cloud
        // record alone; the first entry makes no checked save either.
        EXPECT_TRUE(UserManager::LoadFromFile());
        EXPECT_TRUE(Util::ReadStringFromFile(loginfile::kFileName));
        // A brand-new player is offered the training.
        EXPECT_NE(testsupport::FindMessage("ask_training"), nullptr);
        EXPECT_TRUE(NetworkManager::IsClose());
    });
    Settle(0.3);
    EXPECT_EQ(server.Seen("POST /v1/record"), 0);
    EXPECT_EQ(server.Seen("GET /v1/record"), 0);
    EXPECT_EQ(a.SceneName(), "LobbyScene");

    // The second run of the same device: no menu, straight in.
    ReenterLobby(a);
    ASSERT_TRUE(Until([&] { return server.Seen("POST /v1/record") == 1; }));
    EXPECT_EQ(Record(a)["session"],
              std::to_string(a.Do([] { return BackendManager::GetSession(); })));
}

TEST_F(Scenes, ADeviceThatStartedLaterTakesTheRecordAndTheFirstHandsOver) {
    Device& a = NewDevice();
    NewGameToLobby(a);
    ReenterLobby(a);  // back from a match: A's checked save writes the record
    ASSERT_TRUE(Until([&] { return Record(a).contains("save"); }));

    // B is another device of the account: it has A's login file.
    Device& b = NewDevice();
    std::filesystem::copy_file(a.saveDir() / loginfile::kFileName,
                               b.saveDir() / loginfile::kFileName);
    b.Launch();
    ASSERT_TRUE(Until([&] { return InLobby(b, 1); }));
    const int64_t sessionB = b.Do([] { return BackendManager::GetSession(); });
    EXPECT_EQ(Record(a)["session"], std::to_string(sessionB));
    // B had no profile: the cloud copy became its local file.
    EXPECT_EQ(b.Do([] { return UserManager::LoadFromFile(); }),
              std::optional<std::string>(Record(a)["save"].get<std::string>()));
    // B plays a match; its checked save stores what it earned.
    b.Do([] {
        UserManager::AddFood(777);
        UserManager::Save();
    });
    const int writesBefore = server.Seen("POST /v1/record");
    ReenterLobby(b);
    ASSERT_TRUE(Until([&] { return server.Seen("POST /v1/record") == writesBefore + 1; }));
    Settle(0.2);
    const nlohmann::json taken = Record(a);
    EXPECT_EQ(taken["save"], *b.Do([] { return UserManager::LoadFromFile(); }));

    // A's next checked save cannot read the record: nothing is written.
    server.Fail("GET /v1/record", 500, 1);
    const int writes = server.Seen("POST /v1/record");
    ReenterLobby(a);
    Settle(0.3);
    EXPECT_EQ(server.Seen("POST /v1/record"), writes);
    EXPECT_EQ(Record(a), taken);
    EXPECT_EQ(a.Do([] { return testsupport::FindMessage("other_device_error"); }), nullptr);

    // The next entry reads it, sees B's session and hands over.
    const std::optional<std::string> before = a.Do([] { return UserManager::LoadFromFile(); });
    ReenterLobby(a);
    ASSERT_TRUE(
        Until([&] { return a.Do([] { return testsupport::FindMessage("other_device_error"); }); }));
    EXPECT_EQ(server.Seen("POST /v1/record"), writes);
    EXPECT_EQ(Record(a), taken);
    EXPECT_EQ(a.Do([] { return UserManager::LoadFromFile(); }),
              std::optional<std::string>(taken["save"].get<std::string>()));
    EXPECT_NE(a.Do([] { return UserManager::LoadFromFile(); }), before);
    a.Do([] {
        EXPECT_FALSE(engine::Device::quitRequested());
        testsupport::FindMessage("other_device_error")->OnClickOK();
        EXPECT_TRUE(engine::Device::quitRequested());
    });
}

TEST_F(Scenes, StatisticsOfTheLastMatchReachTheLeaderboardsInOrder) {
    Device& a = NewDevice();
    Device& b = NewDevice();
    NewGameToLobby(a);
    NewGameToLobby(b);
    a.Do([] {
        UserManager::SetNickname("alpha");
        UserManager::AddKillCount(5);
        UserManager::AddPlayCount();
    });
    b.Do([] {
        UserManager::SetNickname("bravo");
        UserManager::AddKillCount(12);
        UserManager::AddPlayCount();
    });
    ReenterLobby(a);
    ReenterLobby(b);
    ASSERT_TRUE(Until([&] { return server.Seen("POST /v1/statistics") == 2; }));
    Settle(0.3);
    a.Do([] { BackendManager::LoadLeaderboard("Kill"); });
    ASSERT_TRUE(Until([&] {
        return a.Do([] {
            const auto* top = BackendManager::GetRankerList("Kill");
            return top && top->size() == 2;
        });
    }));
    a.Do([] {
        const std::vector<RankerInfo>& top = *BackendManager::GetRankerList("Kill");
        EXPECT_EQ(top[0]._nickName, "bravo");
        EXPECT_EQ(top[0]._score, 12);
        EXPECT_EQ(top[1]._nickName, "alpha");
        EXPECT_EQ(top[1]._score, 5);
    });
}

TEST_F(Scenes, ARestoreReachesTheLobbyLoggedOutAndComesBackThroughTheLogo) {
    // A profile this account made on another device, kept in the platform cloud.
    Device& other = NewDevice();
    NewGameToLobby(other);
    const std::string line = *other.Do([] { return UserManager::LoadFromFile(); });
    const std::string id = other.Do([] { return BackendManager::GetUniqueID(); });

    Device& d = NewDevice();
    d.Do([&] { services::PlatformServices::Get().cloud().SetString(UserManager::KEY, line); });
    d.Launch();
    ASSERT_TRUE(Until([&] {
        return d.Do([] {
            LoadingScene* s = LoadingScene::Current();
            return s && s->flow().state() == StartupFlow::State::FirstRunMenu;
        });
    }));
    ASSERT_TRUE(d.Tap("Canvas/Menu/RestoreButton"));
    ASSERT_TRUE(
        Until([&] { return d.Do([] { return testsupport::FindMessage("cloud_load_success"); }); }));
    d.Do([] { testsupport::FindMessage("cloud_load_success")->OnClickOK(); });
    // The lobby finds no login and sends the device back through the logo,
    // which now logs in with the restored id.
    ASSERT_TRUE(Until([&] { return d.SceneName() == "LogoScene"; }));
    ASSERT_TRUE(Until([&] { return InLobby(d, 1); }));
    d.Do([&] {
        EXPECT_TRUE(BackendManager::IsLoggedIn());
        EXPECT_EQ(BackendManager::GetUniqueID(), id);
        EXPECT_EQ(UserManager::LoadFromFile(), std::optional<std::string>(line));
    });
}

TEST_F(Scenes, TheLobbyShowsTheFirstNewsOnceSendsTheNameOnceAndAsksBeforeQuitting) {
    server.PublishNews("n", R"({"d_en": {"title": "Season two", "detail": "New maps."}})");
    Device& d = NewDevice();
    NewGameToLobby(d);
    auto notices = [&] {
        return d.Do([] {
            int shown = 0;
            for (NoticeUI* n : engine::FindObjectsOfType<NoticeUI>())
                if (n->gameObject()->activeInHierarchy()) ++shown;
            return shown;
        });
    };
    ASSERT_TRUE(Until([&] { return notices() == 1; }));
    d.Do([] {
        NoticeUI* n = engine::FindObjectOfType<NoticeUI>();
        EXPECT_EQ(n->_title->text(), "Season two");
        EXPECT_EQ(n->_detail->text(), "New maps.");
        n->Close();
    });
    ASSERT_TRUE(Until([&] { return server.Seen("POST /v1/account/display-name") == 1; }));
    ReenterLobby(d);
    Settle(0.3);
    EXPECT_EQ(notices(), 0);                                     // once per process
    EXPECT_EQ(server.Seen("POST /v1/account/display-name"), 1);  // the name did not change
    d.Do([] { UserManager::SetNickname("renamed"); });
    ReenterLobby(d);
    ASSERT_TRUE(Until([&] { return server.Seen("POST /v1/account/display-name") == 2; }));

    // The back key: popups first, then the question; "ok" quits a moment later.
    d.Do([] {
        for (OkCancelUI* ui : testsupport::ShownMessages()) ui->OnClickCancel();
    });
    Settle(0.1);
    auto back = [&] {
        d.Do([] { engine::Input::InjectKey(engine::KeyCode::Escape, true); });
        d.h->Step();
        d.Do([] { engine::Input::InjectKey(engine::KeyCode::Escape, false); });
        d.h->Step(2);
    };
    back();
    OkCancelUI* ask = d.Do([] { return testsupport::FindMessage("ask_exit"); });
    ASSERT_NE(ask, nullptr);
    d.Do([&] { ask->OnClickOK(); });
    EXPECT_FALSE(d.Do([] { return engine::Device::quitRequested(); }));
    d.h->Step(100);
    EXPECT_TRUE(d.Do([] { return engine::Device::quitRequested(); }));
}

TEST_F(Scenes, LaterEntriesShowTheReviewTheRegistrationOrTheLostConnection) {
    Device& d = NewDevice();
    NewGameToLobby(d);
    auto shown = [&](const char* objectName) {
        return d.Do([objectName] {
            for (OkCancelUI* ui : testsupport::ShownMessages())
                if (ui->gameObject()->name().rfind(objectName, 0) == 0) return true;
            return false;
        });
    };
    auto closeAll = [&] {
        d.Do([] {
            for (OkCancelUI* ui : testsupport::ShownMessages()) ui->OnClickCancel();
            for (engine::GameObject* go : {engine::GameObject::Find("RegisterUI(Clone)")})
                if (go) go->SetActive(false);
        });
        d.h->Step(2);
    };
    closeAll();

    // Six plays: the store review, asked once; the flag is saved first.
    d.Do([] {
        for (int i = 0; i < 6; ++i) UserManager::AddPlayCount();
    });
    ReenterLobby(d);
    EXPECT_TRUE(shown("ReviewUI"));
    EXPECT_TRUE(d.Do([] { return UserManager::_reviewFinish.value(); }));
    testsupport::LogCapture log;
    d.Do([] {
        for (OkCancelUI* ui : testsupport::ShownMessages())
            if (ui->gameObject()->name().rfind("ReviewUI", 0) == 0) ui->OnClickOK();
    });
    EXPECT_TRUE(log.Contains("open url market://details?id=com.quorvane.ashfallow"));
    closeAll();

    // Nine plays on an unregistered account: the registration.
    d.Do([] {
        for (int i = 0; i < 3; ++i) UserManager::AddPlayCount();
    });
    ReenterLobby(d);
    EXPECT_FALSE(shown("ReviewUI"));
    EXPECT_TRUE(d.Do([] {
        engine::GameObject* go = engine::GameObject::Find("RegisterUI(Clone)");
        return go && go->activeInHierarchy();
    }));
    closeAll();

    // A lost connection wins over every other prompt.
    d.Do([] { NetworkManager::SetIsClose(false); });
    ReenterLobby(d);
    EXPECT_NE(d.Do([] { return testsupport::FindMessage("net_disconnected"); }), nullptr);
}

}  // namespace
