/*
 * Plays both the network and the remote clients around a ServerCore. A request is encoded and
 * handed straight to OnReceive, and what the core sends back is decoded into an inbox per
 * connection. Tests send first, then drain that inbox; draining is destructive, so TakeOf also
 * discards messages of other types.
 */
#include "tests/platform/relay/core_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace relaytest {

using namespace relay;

void RecordingOutput::Send(std::span<const ConnId> to, Channel channel,
                           std::span<const uint8_t> bytes) {
    // Sizes are noted before decoding, so a message that fails to decode still counts towards the
    // largest of its type byte.
    if (!bytes.empty()) largest[bytes[0]] = std::max(largest[bytes[0]], bytes.size());
    auto m = DecodeServerMessage(bytes);
    if (!m) {
        undecodable = true;
        return;
    }
    for (ConnId c : to) inbox[c].push_back({channel, *m});
}

ServerConfig TestConfig() {
    ServerConfig c;
    c.ticketKey = kTestKey;
    c.limits.lobbyUpdateIntervalMs = 0;
    c.limits.peerTimeoutMs = 1000;
    c.seed = 42;
    return c;
}

// clock and out are declared before core, so both exist by now. The clock callbacks capture the
// address of clock, so the harness must stay where it was built.
CoreHarness::CoreHarness(ServerConfig config) : core(std::move(config), out, clock.Get()) {}

ConnId CoreHarness::Open(const std::string& origin) {
    ConnId id = next_++;
    core.OnConnect(id, origin);
    return id;
}

ConnId CoreHarness::Connect(const std::string& userId, const std::string& app,
                            const std::string& version, const std::string& origin) {
    ConnId id = Open(origin);
    HelloMsg h;
    h.appId = app;
    h.gameVersion = version;
    h.userId = userId;
    // The expiry is one hour past the fake unix time, not the real one. An empty userId sends no
    // ticket.
    if (!userId.empty()) h.ticket = ticket::Issue(kTestKey, userId, clock.unix + 3600);
    Send(id, h);
    auto welcome = TakeOf<WelcomeMsg>(id);
    EXPECT_EQ(welcome.size(), 1u) << "no welcome for " << userId;
    return id;
}

void CoreHarness::Send(ConnId c, const ClientMessage& m, Channel ch) {
    SendRaw(c, Encode(m), ch);
}

void CoreHarness::SendRaw(ConnId c, const std::vector<uint8_t>& bytes, Channel ch) {
    core.OnReceive(c, ch, bytes);
    EXPECT_FALSE(out.undecodable) << "server produced an undecodable message";
}

std::vector<ServerMessage> CoreHarness::Take(ConnId c) {
    std::vector<ServerMessage> msgs;
    for (auto& d : out.inbox[c]) msgs.push_back(std::move(d.message));
    out.inbox[c].clear();
    return msgs;
}

std::string CoreHarness::CreateRoom(ConnId c, RoomSetup setup, const std::string& nick) {
    Send(c, CreateRoomMsg{std::move(setup), {nick, {}}});
    auto joined = TakeOf<RoomJoinedMsg>(c);
    EXPECT_EQ(joined.size(), 1u);
    return joined.empty() ? "" : joined[0].room.name;
}

RoomJoinedMsg CoreHarness::JoinByName(ConnId c, const std::string& name) {
    Send(c, JoinRoomMsg{name, {"j", {}}});
    auto msgs = Take(c);
    EXPECT_FALSE(msgs.empty());
    // The join reply must come first; anything ahead of it counts as a failure.
    if (msgs.empty() || !std::holds_alternative<RoomJoinedMsg>(msgs[0])) {
        ADD_FAILURE() << "join of " << name << " did not succeed";
        return {};
    }
    // Put back what followed the join (object replays) for the caller to take.
    auto joined = std::get<RoomJoinedMsg>(msgs[0]);
    // Requeued messages keep their order but are all recorded as Reliable.
    for (size_t i = 1; i < msgs.size(); ++i) out.inbox[c].push_back({Channel::Reliable, msgs[i]});
    return joined;
}

}  // namespace relaytest
