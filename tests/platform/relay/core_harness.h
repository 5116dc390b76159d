#pragma once
// Drives a ServerCore directly: fake clock, recorded output, and helpers to
// speak the protocol as a client would.

#include "platform/relay/messages.h"
#include "platform/relay/server_core.h"

#include <map>
#include <string>
#include <vector>

namespace relaytest {

inline const ticket::Key kTestKey = *ticket::ParseKey(std::string(64, '7'));
inline constexpr int64_t kUnixNow = 1'700'000'000;

struct FakeClock {
    uint64_t ms = 5000;
    int64_t unix = kUnixNow;
    relay::ServerClock Get() {
        return {[this] { return ms; }, [this] { return unix; }};
    }
};

class RecordingOutput : public relay::ServerOutput {
public:
    void Send(std::span<const relay::ConnId> to, relay::Channel channel,
              std::span<const uint8_t> bytes) override;
    void Close(relay::ConnId conn, relay::DisconnectCause cause) override { closed[conn] = cause; }

    struct Delivery {
        relay::Channel channel;
        relay::ServerMessage message;
    };
    std::map<relay::ConnId, std::vector<Delivery>> inbox;
    std::map<relay::ConnId, relay::DisconnectCause> closed;
    std::map<uint8_t, size_t> largest;  // the largest message sent, by type byte
    bool undecodable = false;           // the server sent something a client could not read
};

relay::ServerConfig TestConfig();

class CoreHarness {
public:
    explicit CoreHarness(relay::ServerConfig config = TestConfig());

    // A connection that has said hello; its welcome is consumed.
    relay::ConnId Connect(const std::string& userId = "", const std::string& app = "app",
                          const std::string& version = "20", const std::string& origin = "");
    relay::ConnId Open(const std::string& origin = "");  // transport connect only
    void Send(relay::ConnId c, const relay::ClientMessage& m,
              relay::Channel ch = relay::Channel::Reliable);
    void SendRaw(relay::ConnId c, const std::vector<uint8_t>& bytes,
                 relay::Channel ch = relay::Channel::Reliable);

    // Everything the connection received since the last take.
    std::vector<relay::ServerMessage> Take(relay::ConnId c);
    template <typename T>
    std::vector<T> TakeOf(relay::ConnId c) {
        std::vector<T> found;
        for (auto& m : Take(c))
            if (auto* p = std::get_if<T>(&m)) found.push_back(std::move(*p));
        return found;
    }
    bool Closed(relay::ConnId c) const { return out.closed.count(c) > 0; }
    relay::DisconnectCause CauseOf(relay::ConnId c) const { return out.closed.at(c); }

    // Creates a room (creator joins at once) and consumes the creator's messages.
    std::string CreateRoom(relay::ConnId c, relay::RoomSetup setup, const std::string& nick = "n");
    relay::RoomJoinedMsg JoinByName(relay::ConnId c, const std::string& name);

    FakeClock clock;
    RecordingOutput out;
    relay::ServerCore core;

private:
    relay::ConnId next_ = 1;
};

}  // namespace relaytest
