#pragma once
// A match world for tests: a relay (in process, or a real server on
// loopback), the game's managers in this process, and further players played
// by plain relay clients. Characters are the fakes of match_fakes.h, built
// from the templates "Prefab/Player" and "Prefab/AIPlayer" the way the
// spawner will build the real ones.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <memory>
#include <thread>

#include "match/match_protocol.h"
#include "match/match_wide_receivers.h"
#include "match/matchmaking_rules.h"
#include "match/network_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/resources.h"
#include "platform/relay/embedded_server.h"
#include "platform/relay/enet_client_transport.h"
#include "platform/relay/in_process_network.h"
#include "platform/services/service_endpoints.h"
#include "tests/match/fake_characters.h"
#include "tests/match/match_fakes.h"
#include "tests/support/engine_harness.h"

namespace matchtest {

// A player on another device: a bare relay client that records what it gets.
class PlainPeer : public relay::ClientListener {
public:
    std::unique_ptr<relay::Client> client;
    std::vector<relay::RpcCall> calls;
    std::vector<int> joinFailures;
    int randomFailures = 0;
    bool joined = false;

    relay::Client* operator->() { return client.get(); }

    // Calls of that method received so far.
    std::vector<relay::RpcCall> Calls(std::string_view method) const {
        std::vector<relay::RpcCall> out;
        for (const auto& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    // The player table the game's managers would write for this player.
    void Identity(const std::string& nickname, PLAY_TYPE type) {
        client->SetNickname(nickname);
        client->SetLocalPlayerProperties(
            {{PlayerProperties::SKIN, relay::Value("0")},
             {PlayerProperties::ABILITY, relay::Value("")},
             {PlayerProperties::ZOMBIE, relay::Value(static_cast<int32_t>(type))}});
    }
    // Creates a public room as the game would for this mode, type and grade.
    bool CreateMatchRoom(PLAY_MODE mode, PLAY_TYPE type, int grade, const std::string& name = "") {
        relay::RoomOptions o;
        o.name = name;
        o.maxPlayers = MatchmakingRules::RoomSize(mode, grade);
        o.properties = MatchmakingRules::CreationProperties(mode, type, grade, false);
        for (std::string_view k : kLobbyKeys) o.lobbyKeys.emplace_back(k);
        o.emptyRoomTtlMs = MatchmakingRules::EMPTY_ROOM_TTL_MS;
        return client->CreateRoom(o);
    }
    bool JoinMatchRandom(PLAY_MODE mode, PLAY_TYPE type, int grade) {
        return client->JoinRandomRoom(MatchmakingRules::JoinFilter(mode, type, grade),
                                      MatchmakingRules::ExpectedRoomSize(mode, type, grade));
    }
    // This player's character, as its own client makes it.
    const relay::NetworkObject* SpawnPlayer() {
        return client->Instantiate(kPlayerPath, {0, 0, 0}, {1, 0, 0, 0}, 0, {});
    }

    void OnRoomJoined() override { joined = true; }
    void OnJoinRoomFailed(int code) override { joinFailures.push_back(code); }
    void OnJoinRandomFailed(int) override { ++randomFailures; }
    void OnRpc(const relay::RpcCall& call) override { calls.push_back(call); }
};

// What the play scene will do every frame of a match, reduced to the clocks
// and the two-team timeline.
struct MatchDriver {
    bool enabled = false;
    void Frame() {
        if (!enabled || !NetworkManager::InRoom()) return;
        if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT &&
            !NetworkManager::CheckCustomProperties(RoomProperties::OPEN))
            NetworkManager::SetRoomTime(0.0f);
        else
            NetworkManager::UpdateRoomTime(engine::Time::deltaTime());
        if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && !TeamManager::GetStart())
            TeamManager::Ready();
    }
};

class RelayMatch : public ::testing::Test {
public:
    enum class Relay { InProcess, Loopback };

protected:
    // The world with the relay of the given kind and a harness of that step.
    void Start(Relay kind, double step = 1.0 / 60.0, relay::ServerLimits limits = {}) {
        limits.lobbyUpdateIntervalMs = 0;
        limits.peerTimeoutMs = 3000;
        engine::Log::SetDebugEnabled(true);
        relayKind = kind;
        testsupport::HarnessOptions options;
        options.step = step;
        h = std::make_unique<testsupport::EngineHarness>(options);
        if (kind == Relay::Loopback) {
            relay::EmbeddedOptions o;
            o.limits = limits;
            std::string error;
            server = relay::EmbeddedServer::Start(o, &error);
            ASSERT_TRUE(server) << error;
            services::ServiceEndpoints::Set(
                {relay::Endpoint{server->host(), server->port()}, "", true, false});
        } else {
            relay::ServerConfig config;
            config.ticketKey = inProcessKey;
            config.limits = limits;
            net = std::make_unique<relay::InProcessNetwork>(config);
            services::ServiceEndpoints::Set({relay::Endpoint{"in-process", 1}, "", true, false});
        }
        if (net)
            NetworkManager::SetTransportFactory(
                [this](const relay::ClientSettings&) { return net->NewTransport(); });
        PlayManager::Initialize();
        NetworkManager::Initialize();
        TeamManager::Initialize();
        RegisterTemplates();
        h->engine().AddHook(engine::FramePhase::Input, [this] {
            for (auto& p : peers) p.client->Service();
        });
        h->engine().AddHook(engine::FramePhase::Physics, [this] { driver.Frame(); });
    }

    void TearDown() override {
        h.reset();  // the game leaves first
        peers.clear();
        server.reset();
        net.reset();
        engine::Log::Reset();
    }

    // A ticket the relay of this world accepts for the user.
    std::string TicketFor(const std::string& user) {
        const ticket::Key& key = server ? server->key() : inProcessKey;
        return ticket::Issue(key, user, static_cast<int64_t>(std::time(nullptr)) + 3600);
    }

    // Another player, connected; a guest unless a user id is given.
    PlainPeer& NewPeer(const std::string& nickname = "peer", PLAY_TYPE type = PLAY_TYPE::HUMAN,
                       const std::string& user = "") {
        relay::ClientSettings s = NetworkManager::ClientSettings();
        s.peerTimeoutMs = 3000;
        peers.emplace_back();
        PlainPeer& p = peers.back();
        p.client = net ? std::make_unique<relay::Client>(s, net->NewTransport())
                       : relay::MakeEnetClient(s);
        p.client->AddListener(&p);
        p.Identity(nickname, type);
        const relay::Endpoint& where = *services::ServiceEndpoints::Get().relay;
        EXPECT_TRUE(user.empty() ? p->Connect(where.host, where.port)
                                 : p->Connect(where.host, where.port, user, TicketFor(user)));
        EXPECT_TRUE(Until([&] { return p->State() == relay::ClientState::Connected; }));
        return p;
    }

    // Frames (with a short real pause for the loopback relay) until pred holds.
    bool Until(const std::function<bool()>& pred, int maxFrames = 3000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            h->Step();
            if (relayKind == Relay::Loopback) {
                if (std::chrono::steady_clock::now() > deadline) break;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        return pred();
    }
    // A few frames for messages in flight.
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            h->Step();
            if (relayKind == Relay::Loopback)
                std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    // The game joins the way the lobby does and resumes the queue the way
    // the match scene does; the callback's results are kept.
    void GameJoin(int grade, int retry) {
        NetworkManager::JoinRoom(grade, retry, [this](bool joined, int code) {
            results.emplace_back(joined, code);
            if (joined) NetworkManager::SetMessageQueueRunning(true);
        });
    }
    OnJoinRoomCallback Keep() {
        return [this](bool joined, int code) {
            results.emplace_back(joined, code);
            if (joined) NetworkManager::SetMessageQueueRunning(true);
        };
    }
    // The game's own character, made the way the spawner will make it.
    FakeCharacter* SpawnGamePlayer() { return characters.SpawnPlayer(); }
    void CreateBotOverTheRelay() { characters.CreateBot(); }
    static PlainPeer* In(PlainPeer& p) { return p.joined ? &p : nullptr; }

    Relay relayKind = Relay::InProcess;
    ticket::Key inProcessKey = [] {
        ticket::Key k;
        k.fill(7);
        return k;
    }();
    std::unique_ptr<relay::EmbeddedServer> server;
    std::unique_ptr<relay::InProcessNetwork> net;
    std::unique_ptr<testsupport::EngineHarness> h;
    std::deque<PlainPeer> peers;
    FakeCharacters characters;
    FakeRoster& roster = characters.roster;
    MatchDriver driver;
    std::vector<std::pair<bool, int>> results;
    int lastBotId = 0;
    // Per view id: the team numbers this client's copies were given.
    std::map<int32_t, std::vector<int>>& teamNumbers = characters.teamNumbers;

private:
    void RegisterTemplates() {
        characters.Install();
        characters.lastBotId = &lastBotId;
    }
};

}  // namespace matchtest
