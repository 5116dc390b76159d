// What NetworkManager actually puts on the wire when it looks for a room and
// when it creates one, read back from the bytes its relay client sends over
// the in-process network. The rules themselves (which keys, which values) are
// pinned by matchmaking_rules_test.cpp; this pins that the manager sends them.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "foundation/types/enum_names.h"
#include "match/matchmaking_rules.h"
#include "match/network_manager.h"
#include "platform/relay/messages.h"
#include "tests/match/relay_match.h"

namespace {

// Passes everything through and keeps a decoded copy of what the client sends.
class RecordingTransport : public relay::ClientTransport {
public:
    RecordingTransport(std::unique_ptr<relay::ClientTransport> inner,
                       std::vector<relay::ClientMessage>& sent)
        : inner_(std::move(inner)), sent_(sent) {}

    bool Connect(const std::string& host, uint16_t port) override {
        return inner_->Connect(host, port);
    }
    bool Send(relay::Channel channel, std::span<const uint8_t> bytes) override {
        std::optional<relay::ClientMessage> m = relay::DecodeClientMessage(bytes);
        EXPECT_TRUE(m) << "the client sent bytes that do not decode";
        if (m) sent_.push_back(std::move(*m));
        return inner_->Send(channel, bytes);
    }
    void Disconnect() override { inner_->Disconnect(); }
    void Reset() override { inner_->Reset(); }
    void Poll(std::vector<Event>& out) override { inner_->Poll(out); }
    void Flush() override { inner_->Flush(); }

private:
    std::unique_ptr<relay::ClientTransport> inner_;
    std::vector<relay::ClientMessage>& sent_;
};

// A match world whose game client's sends are recorded.
class SentOverTheRelay : public matchtest::RelayMatch {
protected:
    void SetUp() override {
        Start(Relay::InProcess);
        NetworkManager::SetTransportFactory([this](const relay::ClientSettings&) {
            return std::make_unique<RecordingTransport>(net->NewTransport(), sent);
        });
    }

    template <typename M>
    std::vector<M> Sent() const {
        std::vector<M> out;
        for (const relay::ClientMessage& m : sent)
            if (const M* typed = std::get_if<M>(&m)) out.push_back(*typed);
        return out;
    }

    std::vector<relay::ClientMessage> sent;
};

struct Case {
    PLAY_MODE mode;
    PLAY_TYPE type;
    int grade;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << ToString(c.mode) << (c.type == PLAY_TYPE::ZOMBIE ? " zombie" : " human") << " grade "
        << c.grade;
}

std::string Name(const testing::TestParamInfo<Case>& info) {
    return std::string(ToString(info.param.mode)) + "_" +
           (info.param.type == PLAY_TYPE::ZOMBIE ? "zombie" : "human") + "_grade" +
           std::to_string(info.param.grade);
}

class SentPerMode : public SentOverTheRelay, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        SentOverTheRelay::SetUp();
        PlayManager::SetMode(GetParam().mode);
        PlayManager::SetPlayType(GetParam().type);
    }
};

// With no room to find, one random join goes out and then one creation.
TEST_P(SentPerMode, TheRandomJoinAndTheRoomItCreates) {
    const Case c = GetParam();
    GameJoin(c.grade, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, -1}}));

    std::vector<relay::JoinRandomMsg> joins = Sent<relay::JoinRandomMsg>();
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].expected, MatchmakingRules::JoinFilter(c.mode, c.type, c.grade));
    EXPECT_EQ(joins[0].expectedMaxPlayers,
              MatchmakingRules::ExpectedRoomSize(c.mode, c.type, c.grade));

    std::vector<relay::CreateRoomMsg> creations = Sent<relay::CreateRoomMsg>();
    ASSERT_EQ(creations.size(), 1u);
    const relay::RoomSetup& setup = creations[0].setup;
    EXPECT_EQ(setup.name, "");
    EXPECT_EQ(setup.properties,
              MatchmakingRules::CreationProperties(c.mode, c.type, c.grade, false));
    EXPECT_EQ(setup.maxPlayers, MatchmakingRules::RoomSize(c.mode, c.grade));
    EXPECT_EQ(setup.lobbyKeys,
              (std::vector<std::string>{"zombie", "grade", "mode", "start", "open"}));
    EXPECT_EQ(setup.emptyRoomTtlMs, 120000u);
    EXPECT_EQ(NetworkManager::GetCustomProperty(), setup.properties);
}

// A room for friends is closed to random joins and sorted for friends, in
// every mode; it is asked for from the lobby, without a random join first.
TEST_F(SentOverTheRelay, RoomsForFriends) {
    for (PLAY_MODE mode : {PLAY_MODE::DEFAULT, PLAY_MODE::TEAM_POINT, PLAY_MODE::CUSTOM_DEFAULT,
                           PLAY_MODE::AI, PLAY_MODE::TIMELIMIT}) {
        for (PLAY_TYPE type : {PLAY_TYPE::HUMAN, PLAY_TYPE::ZOMBIE}) {
            SCOPED_TRACE(testing::PrintToString(Case{mode, type, 0}));
            PlayManager::SetMode(mode);
            PlayManager::SetPlayType(type);
            ASSERT_TRUE(NetworkManager::Connect(false));
            ASSERT_TRUE(Until([] { return NetworkManager::GetClient()->InLobby(); }));
            sent.clear();
            results.clear();
            NetworkManager::CreateRoom(true, Keep());
            ASSERT_TRUE(Until([&] { return !results.empty(); }));
            EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, -1}}));

            const int grade = NetworkManager::GetRoomGrade();
            std::vector<relay::CreateRoomMsg> creations = Sent<relay::CreateRoomMsg>();
            ASSERT_EQ(creations.size(), 1u);
            EXPECT_EQ(creations[0].setup.properties,
                      MatchmakingRules::CreationProperties(mode, type, grade, true));
            EXPECT_EQ(creations[0].setup.maxPlayers, MatchmakingRules::RoomSize(mode, grade));
            EXPECT_TRUE(Sent<relay::JoinRandomMsg>().empty());

            NetworkManager::Disconnect();
            ASSERT_TRUE(Until([] {
                return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected;
            }));
        }
    }
}

// Every mode, both play types where the rules tell them apart, every grade
// of the graded mode.
INSTANTIATE_TEST_SUITE_P(EveryMode, SentPerMode,
                         testing::Values(Case{PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 1},
                                         Case{PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 2},
                                         Case{PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 0},
                                         Case{PLAY_MODE::DEFAULT, PLAY_TYPE::ZOMBIE, 2},
                                         Case{PLAY_MODE::TEAM_POINT, PLAY_TYPE::HUMAN, 1},
                                         Case{PLAY_MODE::TEAM_POINT, PLAY_TYPE::ZOMBIE, 0},
                                         Case{PLAY_MODE::CUSTOM_DEFAULT, PLAY_TYPE::HUMAN, 1},
                                         Case{PLAY_MODE::CUSTOM_DEFAULT, PLAY_TYPE::ZOMBIE, 0},
                                         Case{PLAY_MODE::AI, PLAY_TYPE::HUMAN, 2},
                                         Case{PLAY_MODE::TIMELIMIT, PLAY_TYPE::HUMAN, 1},
                                         Case{PLAY_MODE::TIMELIMIT, PLAY_TYPE::ZOMBIE, 0}),
                         Name);

}  // namespace
