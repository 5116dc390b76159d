// A mode chosen in "LobbyScene" meets another client of the same grade in a
// room of the real relay core, each connected with the ticket of its own
// backend login, and both load "PlayScene".

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "lobby/startup_flow.h"
#include "match/network_manager.h"
#include "match/play_manager.h"
#include "online/backend_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "scenes/lobby_scene.h"
#include "scenes/logo_scene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_harness.h"
#include "tests/support/match_rig.h"
#include "tests/support/popup_probe.h"

namespace {

using testsupport::GameClient;

class MatchStart : public ::testing::Test {
protected:
    // The clients sign in the game's own way, through the start-up scene.
    MatchStart() : rig(Options()) {
        for (size_t i = 0; i < rig.size(); ++i) rig[i].Do([] { RegisterScenes(); });
    }
    static testsupport::MatchRigOptions Options() {
        testsupport::MatchRigOptions o;
        o.clients = 2;
        o.signIn = false;
        return o;
    }
    // Rounds of every client until cond holds, on real time: the backend
    // answers on its own threads.
    bool Until(const std::function<bool()>& cond, double seconds = 15.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            rig.Step();
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static bool Tap(GameClient& c, const char* path) {
        return c.Do([path] {
            engine::GameObject* go = engine::GameObject::Find(path);
            if (!go) return false;
            auto corners = engine::RectTransform::Of(*go)->GetWorldCorners();
            engine::Input::InjectTap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
            return true;
        });
    }
    static std::string Scene(GameClient& c) {
        return c.Do([] {
            const engine::Scene* s = engine::Engine::Current().world().activeScene();
            return s ? s->name() : std::string();
        });
    }
    void IntoTheLobby(GameClient& c) {
        c.Do([] { engine::SceneManager::LoadScene(kFirstScene); });
        ASSERT_TRUE(Until([&] {
            return c.Do([] {
                LoadingScene* s = LoadingScene::Current();
                return s && s->flow().state() == StartupFlow::State::FirstRunMenu;
            });
        }));
        ASSERT_TRUE(Tap(c, "Canvas/Menu/NewGameButton"));
        ASSERT_TRUE(Until([&] {
            return c.Do([] { return LobbyScene::Current() && LobbyScene::EntryCount() == 1; });
        }));
        c.Do([] { testsupport::FindMessage("ask_training")->OnClickCancel(); });
    }

    testsupport::MatchRig rig;
};

TEST_F(MatchStart, TwoClientsOfOneGradeMeetInOneRoomUnderTheirBackendAccounts) {
    GameClient& a = rig[0];
    GameClient& b = rig[1];
    IntoTheLobby(a);
    IntoTheLobby(b);

    ASSERT_TRUE(Tap(a, "Canvas/HumanUI/PlayDefault"));
    ASSERT_TRUE(Until([&] { return a.Do([] { return LobbyScene::GetMatching(); }); }));
    ASSERT_TRUE(Until([&] { return Scene(a) == "PlayScene"; }));
    EXPECT_TRUE(a.Do([] { return NetworkManager::IsMasterClient(); }));  // it made the room
    ASSERT_TRUE(Tap(b, "Canvas/HumanUI/PlayDefault"));
    ASSERT_TRUE(Until([&] { return Scene(b) == "PlayScene"; }));

    const std::string room = a.Do([] { return NetworkManager::GetRoom()->name; });
    EXPECT_EQ(b.Do([] { return NetworkManager::GetRoom()->name; }), room);
    ASSERT_TRUE(Until([&] { return a.Do([] { return NetworkManager::GetPlayerCount(); }) == 2; }));
    for (GameClient* c : {&a, &b}) {
        c->Do([] {
            EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::DEFAULT);
            EXPECT_EQ(NetworkManager::GetRoomGrade(), 1);  // a new player's 1000 points
            EXPECT_TRUE(NetworkManager::IsMessageQueueRunning());
            const std::string account = BackendManager::GetPlayerId();
            EXPECT_FALSE(account.empty());
            EXPECT_EQ(NetworkManager::GetClient()->UserId(), account);
        });
    }
    // Each sees the other under the other's backend account.
    const std::string accountB = b.Do([] { return BackendManager::GetPlayerId(); });
    const int32_t actorB = b.Do([] { return NetworkManager::GetLocalActor(); });
    EXPECT_EQ(a.Do([&] { return NetworkManager::GetUserIdOf(actorB); }), accountB);
}

TEST_F(MatchStart, TheTwoTeamModeSearchesFiveTimesThenMakesItsRoomAndLoadsTheArena) {
    GameClient& a = rig[0];
    IntoTheLobby(a);
    testsupport::LogCapture log;
    ASSERT_TRUE(Tap(a, "Canvas/HumanUI/PlayTeam"));
    ASSERT_TRUE(Until([&] { return Scene(a) == "TeamPlayScene"; }, 30.0));
    // The first search and four retries find no room; then one is made.
    EXPECT_EQ(log.Count("No empty room"), 5u);
    EXPECT_EQ(log.Count("retry Room!"), 4u);
    EXPECT_EQ(log.Count("Create Room!"), 1u);
    a.Do([] {
        EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::TEAM_POINT);
        EXPECT_TRUE(NetworkManager::InRoom());
        EXPECT_FALSE(LobbyScene::Current());
    });
}

TEST_F(MatchStart, AFriendRoomIsMadeClosedAndJoinedByNameAndAMissingOneSaysSo) {
    GameClient& a = rig[0];
    GameClient& b = rig[1];
    IntoTheLobby(a);
    IntoTheLobby(b);
    // A room by a name nobody made: the lobby says so and takes input again.
    b.Do([] { LobbyScene::FriendCreateJoinRoom("no-such-room", CONNECT_TYPE::JOIN); });
    EXPECT_TRUE(b.Do([] { return LobbyScene::GetMatching(); }));
    ASSERT_TRUE(Until([&] {
        return b.Do([] { return testsupport::FindMessage("net_join_failed_not_exist"); });
    }));
    EXPECT_FALSE(b.Do([] { return LobbyScene::GetMatching(); }));
    EXPECT_EQ(Scene(b), "LobbyScene");

    // The friend panel connects first (to look its friends up), then makes the room.
    ASSERT_TRUE(a.Do([] { return NetworkManager::Connect(false); }));
    ASSERT_TRUE(Until([&] { return a.Do([] { return NetworkManager::GetClient()->InLobby(); }); }));
    a.Do([] {
        PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
        LobbyScene::FriendCreateJoinRoom("", CONNECT_TYPE::CREATE);
    });
    ASSERT_TRUE(Until([&] { return Scene(a) == "TeamPlayScene"; }));
    const std::string room = a.Do([] { return NetworkManager::GetRoom()->name; });
    EXPECT_FALSE(
        a.Do([] { return NetworkManager::CheckCustomProperties("open"); }));  // no random joiners
    b.Do([&] {
        PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
        LobbyScene::FriendCreateJoinRoom(room, CONNECT_TYPE::JOIN);
    });
    ASSERT_TRUE(Until([&] { return Scene(b) == "TeamPlayScene"; }));
    EXPECT_EQ(b.Do([] { return NetworkManager::GetRoom()->name; }), room);
}

}  // namespace
