// The two-team timeline on a fast-forwarded clock (quarter-second frames),
// with the game as master and further players played by plain relay clients.

#include <gtest/gtest.h>

#include "foundation/data/records/weapon_data.h"
#include "hud/ingame_ui.h"
#include "hud/team_wait_ui.h"
#include "tests/match/relay_match.h"

namespace {

using matchtest::FakeCharacter;
using matchtest::PlainPeer;

class TeamTimeline : public matchtest::RelayMatch {
protected:
    void SetUp() override {
        Start(Relay::InProcess, 0.25);
        PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    }

    // The game's room (random or for friends) with `others` more players in it.
    void Room(bool forFriends, int others) {
        if (forFriends) {
            // Rooms for friends are made from the lobby, connected.
            ASSERT_TRUE(NetworkManager::Connect(false));
            ASSERT_TRUE(Until([] { return NetworkManager::GetClient()->InLobby(); }));
            NetworkManager::CreateRoom(true, Keep());
        } else {
            GameJoin(0, 0);
        }
        ASSERT_TRUE(Until([&] { return !results.empty(); }));
        ASSERT_TRUE(NetworkManager::IsMasterClient());
        me = SpawnGamePlayer();
        for (int i = 0; i < others; ++i) {
            PlainPeer& p = NewPeer("p" + std::to_string(i));
            ASSERT_TRUE(p->JoinRoom(NetworkManager::GetRoom()->name));
            ASSERT_TRUE(Until([&] { return p.joined; }));
            p.SpawnPlayer();
        }
        ASSERT_TRUE(
            Until([&] { return roster.Live(roster.players).size() == size_t(1 + others); }));
    }
    size_t Bots() { return roster.GetAICount(); }
    bool StartSet() { return NetworkManager::CheckCustomProperties("start"); }
    // Frames until the room clock reaches t.
    void RunTo(float t) {
        ASSERT_TRUE(Until([&] { return NetworkManager::GetRoomTime() >= t; }, 4000));
    }
    // What a peer saw dealt to each character, in the game's team order.
    std::vector<int> DealtAsSeenBy(PlainPeer& p) {
        std::vector<int> out;
        for (MatchCharacter* c : roster.SortPlayer()) {
            int team = 0;
            for (const relay::RpcCall& call : p.Calls(rpc::RpcTeamNumber))
                if (call.viewId == c->GetView()->GetViewID()) team = call.args[0].AsInt();
            out.push_back(team);
        }
        return out;
    }

    FakeCharacter* me = nullptr;
};

TEST_F(TeamTimeline, WaitReadyAndDealInARandomRoom) {
    Room(false, 2);
    driver.enabled = true;

    // The wait: bots come now and then, never more than the free places.
    std::vector<float> botTimes;
    size_t bots = 0;
    ASSERT_TRUE(Until([&] {
        if (Bots() > bots) {
            bots = Bots();
            botTimes.push_back(NetworkManager::GetRoomTime());
        }
        EXPECT_FALSE(StartSet() && NetworkManager::GetRoomTime() < 50.0f);
        return NetworkManager::GetRoomTime() >= 49.75f;
    }));
    ASSERT_EQ(botTimes.size(), 3u);  // three humans, six places
    for (size_t i = 1; i < botTimes.size(); ++i) {
        EXPECT_GE(botTimes[i] - botTimes[i - 1], 1.5f);
        EXPECT_LE(botTimes[i] - botTimes[i - 1], 6.75f);
    }
    EXPECT_FALSE(StartSet());

    // "start" is written at 50 s and reads true once the relay echoes it.
    RunTo(50.0f);
    EXPECT_EQ(NetworkManager::GetRoomTime(), 50.0f);
    ASSERT_TRUE(Until([&] { return StartSet(); }, 2));
    ASSERT_TRUE(Until([&] { return peers[0]->CurrentRoom()->properties.count("start") > 0; }, 4));

    // The ready phase: places that come free are filled at once.
    RunTo(52.0f);
    peers[1]->Disconnect();
    ASSERT_TRUE(Until([&] { return NetworkManager::GetPlayerCount() == 2; }, 8));
    ASSERT_TRUE(Until([&] { return Bots() == 4; }, 2));

    // Bots going into the deal carry a picked weapon and items they will lose.
    WeaponData picked;
    for (FakeCharacter* bot : roster.Live(roster.bots)) {
        bot->SetMain(&picked, 30);
        bot->mounted = 1;
        bot->inventory = {{INVENTORY::HEAL, 2}};
    }
    EXPECT_FALSE(TeamManager::GetStart());
    RunTo(59.75f);
    EXPECT_TRUE(teamNumbers.empty());
    h->Step();
    EXPECT_EQ(NetworkManager::GetRoomTime(), 60.0f);
    EXPECT_TRUE(TeamManager::IsStart());
    EXPECT_TRUE(TeamManager::GetStart());

    std::vector<int> dealt;
    for (MatchCharacter* c : roster.SortPlayer()) dealt.push_back(c->GetTeamNumber());
    EXPECT_EQ(dealt, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(TeamManager::GetTeam(), me->teamNumber);
    ASSERT_TRUE(Until([&] { return peers[0].Calls(rpc::RpcTeamNumber).size() == 6; }, 4));
    EXPECT_EQ(DealtAsSeenBy(peers[0]), dealt);
    EXPECT_EQ(roster.itemBoxRemovals, 1);
    for (FakeCharacter* bot : roster.Live(roster.bots)) {
        EXPECT_EQ(bot->slots[1]._data, nullptr);
        EXPECT_EQ(bot->mounted, 0);
        EXPECT_TRUE(bot->inventory.empty());
    }
    // Dealt once.
    Settle(8);
    EXPECT_EQ(teamNumbers[me->GetView()->GetViewID()].size(), 1u);
}

TEST_F(TeamTimeline, TheWaitHidesTheTopLeftPanelAndListsTheTeamsWhileTheirPanelIsShown) {
    auto* hud = engine::GameObject::Create("IngameUI")->AddComponent<IngameUI>();
    hud->_leftTop = engine::GameObject::Create("LeftTop", hud->transform());
    auto* waitPanel = engine::GameObject::Create("TeamWaitUI");
    auto* wait = waitPanel->AddComponent<TeamWaitUI>();
    auto text = [&](const char* name) {
        return engine::GameObject::Create(name, waitPanel->transform())
            ->AddComponent<engine::Text>();
    };
    wait->_redTeam = {text("R")};
    wait->_redTeamCount = text("RC");
    Room(false, 1);
    driver.enabled = true;
    RunTo(1.0f);
    EXPECT_FALSE(hud->_leftTop->activeSelf());
    EXPECT_EQ(wait->_redTeamCount->text(), "1");  // the second of two humans deals red

    // A hidden panel is left alone.
    waitPanel->SetActive(false);
    wait->_redTeamCount->SetText("untouched");
    Settle(4);
    EXPECT_EQ(wait->_redTeamCount->text(), "untouched");
}

TEST_F(TeamTimeline, AFriendRoomWaitsForItsHostThenDealsThreeBlueFirst) {
    Room(true, 2);
    driver.enabled = true;
    Settle(200);  // 50 s of frames
    EXPECT_EQ(NetworkManager::GetRoomTime(), 0.0f);
    EXPECT_EQ(Bots(), 0u);
    EXPECT_FALSE(StartSet());

    // The host starts matching: the room opens and the clock runs.
    ASSERT_TRUE(NetworkManager::SetRoomProperties({{"open", relay::Value(true)}}));
    RunTo(60.0f);
    ASSERT_TRUE(TeamManager::GetStart());
    std::vector<int> dealt;
    for (MatchCharacter* c : roster.SortPlayer()) dealt.push_back(c->GetTeamNumber());
    EXPECT_EQ(dealt, (std::vector<int>{1, 1, 1, 2, 2, 2}));
    ASSERT_TRUE(Until([&] { return peers[1].Calls(rpc::RpcTeamNumber).size() == 6; }, 4));
    EXPECT_EQ(DealtAsSeenBy(peers[1]), dealt);
}

TEST_F(TeamTimeline, AnOverfullRoomLosesOneBotPerFrame) {
    Room(false, 1);
    driver.enabled = true;
    RunTo(50.0f);
    ASSERT_TRUE(Until([&] { return Bots() == 4; }, 8));
    // Two players come back by name while the bots fill their places.
    PlainPeer& a = NewPeer("back-a");
    PlainPeer& b = NewPeer("back-b");
    driver.enabled = false;
    ASSERT_TRUE(a->JoinRoom(NetworkManager::GetRoom()->name));
    ASSERT_TRUE(b->JoinRoom(NetworkManager::GetRoom()->name));
    ASSERT_TRUE(Until([&] { return NetworkManager::GetPlayerCount() == 4; }));
    driver.enabled = true;
    std::vector<size_t> perFrame;
    for (int i = 0; i < 4; ++i) {
        h->Step();
        perFrame.push_back(Bots());
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{3, 2, 2, 2}));
}

TEST_F(TeamTimeline, TheMatchEndsAtTenThousandPointsOrAtTheTimeLimitAndTheMasterSaysSoOnce) {
    Room(false, 1);
    PlayManager::New();
    NetworkManager::SetRoomTime(300.0f);
    TeamManager::SetTeamScore(TEAM_TYPE::RED_TEAM, 9999);
    EXPECT_FALSE(PlayManager::IsGameOver());
    TeamManager::AddTeamScore(TEAM_TYPE::RED_TEAM, 1);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(PlayManager::IsGameOver());
    Settle(4);
    std::vector<relay::RpcCall> scores = peers[0].Calls(rpc::RpcTeamScore);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].args,
              (relay::ValueArray{relay::Value(int32_t{10000}), relay::Value(int32_t{0})}));
    EXPECT_TRUE(peers[0].Calls(rpc::RpcRoomTime).empty());

    // The next match, ended by the clock: scores, then the master's clock.
    PlayManager::New();
    TeamManager::ResetScore();
    TeamManager::SetTeamScore(TEAM_TYPE::BLUE_TEAM, 4200);
    NetworkManager::SetRoomTime(559.75f);
    EXPECT_FALSE(PlayManager::IsGameOver());
    NetworkManager::UpdateRoomTime(0.25f);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(PlayManager::IsGameOver());
    Settle(4);
    scores = peers[0].Calls(rpc::RpcTeamScore);
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[1].args,
              (relay::ValueArray{relay::Value(int32_t{0}), relay::Value(int32_t{4200})}));
    std::vector<relay::RpcCall> clock = peers[0].Calls(rpc::RpcRoomTime);
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_EQ(clock[0].args, relay::ValueArray{relay::Value(560.0f)});
}

}  // namespace
