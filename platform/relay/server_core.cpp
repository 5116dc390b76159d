/*
 * Admits connections, takes them through the hello handshake, passes their later messages to the
 * room and object handlers, and tears them down. The public class forwards to Impl, which holds
 * the state. A connection starts unwelcomed and without a world; an accepted hello attaches it to
 * the world for its app id and game version, and only then are other messages handled. Teardown
 * goes through Forget, which parks the Connection in graveyard_ so references further up the call
 * stack stay valid. The entry points that can close connections empty the graveyard as their last
 * step.
 */
#include "platform/relay/server_core.h"

#include "platform/core/log.h"
#include "platform/relay/server_core_impl.h"

#include <chrono>
#include <ctime>

namespace relay {

ServerClock ServerClock::System() {
    return {
        [] {
            // The steady clock does not move when the wall clock is adjusted, so a time correction
            // can neither drop clients as silent nor stretch a rate window.
            return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
        },
        [] { return static_cast<int64_t>(std::time(nullptr)); }};
}

ServerCore::ServerCore(ServerConfig config, ServerOutput& output, ServerClock clock)
    : impl_(std::make_unique<Impl>(std::move(config), output, std::move(clock))) {}
// Defaulted here and not in the class, because unique_ptr needs the complete Impl type to delete
// it.
ServerCore::~ServerCore() = default;

void ServerCore::OnConnect(ConnId conn, std::string_view origin) {
    impl_->OnConnect(conn, origin);
}
void ServerCore::OnReceive(ConnId conn, Channel channel, std::span<const uint8_t> bytes) {
    impl_->OnReceive(conn, channel, bytes);
}
void ServerCore::OnDisconnect(ConnId conn) {
    impl_->OnDisconnect(conn);
}
void ServerCore::OnTransportClose(ConnId conn, DisconnectCause cause, const std::string& reason) {
    impl_->OnTransportClose(conn, cause, reason);
}
void ServerCore::Tick() {
    impl_->Tick();
}
void ServerCore::Shutdown() {
    impl_->Shutdown();
}
uint32_t ServerCore::ServerTimeMs() const {
    return impl_->ServerTimeMs();
}
const ServerConfig& ServerCore::config() const {
    return impl_->config_;
}

// Starts from a copy of the running counters and fills in connections, rooms and retained bytes
// from the live state at the time of the call.
ServerStats ServerCore::Stats() const {
    ServerStats s = impl_->stats_;
    s.connections = impl_->conns_.size();
    s.rooms = 0;
    for (const auto& [key, w] : impl_->worlds_) s.rooms += w->rooms.size();
    s.retainedBytes = impl_->retainedBytes_;
    return s;
}

ServerCore::Impl::Impl(ServerConfig config, ServerOutput& output, ServerClock clock)
    : config_(std::move(config)), out_(output), clock_(std::move(clock)) {
    // ServerTimeMs() measures from this moment, so the server clock reads serverTimeStartMs right
    // after construction.
    startMs_ = clock_.nowMs();
    lastTimeoutScanMs_ = startMs_;
    uint64_t seed = config_.seed;
    // Zero asks for a random seed, built from two random_device draws as the high and low halves.
    // Another value makes the generated names repeatable.
    if (seed == 0)
        seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    rng_.seed(seed);
}

// The sum is cut to its low 32 bits: with a start of 4294967000 and 500 ms elapsed it is
// 4294967500, which reads as 204.
uint32_t ServerCore::Impl::ServerTimeMs() const {
    // Wraps at 2^32 ms by design; clients see the same wrap.
    return static_cast<uint32_t>(config_.serverTimeStartMs + (Now() - startMs_));
}

void ServerCore::Impl::OnConnect(ConnId id, std::string_view origin) {
    // A repeated id must stop here, or its origin would be counted twice for one connection and
    // the count would never return to zero.
    if (conns_.count(id)) return;
    const ServerLimits& lim = config_.limits;
    const char* refusal = nullptr;
    // Both tests run before the newcomer is counted, so with a per-address limit of 64 the 64th
    // connection is admitted and the 65th refused.
    if (conns_.size() >= lim.maxClients)
        refusal = "server full";
    else if (auto n = connectionsByOrigin_.find(std::string(origin));
             n != connectionsByOrigin_.end() && n->second >= lim.maxClientsPerAddress)
        refusal = "its address holds the most connections one address may";
    if (refusal) {
        engine::Log::Debugf("relay: refusing connection {}: {}", id, refusal);
        ++stats_.closedByServer;
        // The refused id was never put in conns_, so later events for it find nothing and are
        // ignored.
        out_.Close(id, DisconnectCause::ServerFull);
        return;
    }
    auto c = std::make_unique<Connection>();
    c->id = id;
    c->origin = origin;
    // An empty origin is not counted, which leaves such connections outside the per-address limit.
    // Forget makes the same test, keeping the increments and decrements paired.
    if (!c->origin.empty()) ++connectionsByOrigin_[c->origin];
    c->lastHeardMs = Now();
    c->rateWindowStartMs = c->lastHeardMs;
    conns_.emplace(id, std::move(c));
}

// The peer is already gone, so this calls Forget directly: there is no Close to send and
// closedByServer does not change.
void ServerCore::Impl::OnDisconnect(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    Forget(*it->second);
    graveyard_.clear();
}

// Unlike OnDisconnect, this goes through CloseConnection, so the reason is logged, the close is
// counted and the output is told to close with the cause.
void ServerCore::Impl::OnTransportClose(ConnId id, DisconnectCause cause,
                                        const std::string& reason) {
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    CloseConnection(*it->second, cause, reason);
    graveyard_.clear();
}

void ServerCore::Impl::OnReceive(ConnId id, Channel channel, std::span<const uint8_t> bytes) {
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    Connection& c = *it->second;
    ++stats_.messagesIn;
    uint64_t now = Now();
    // Refreshed before any check, so even a malformed message counts as a sign of life.
    c.lastHeardMs = now;
    const ServerLimits& lim = config_.limits;

    // Size and rate are checked before decoding. The rate uses a fixed window: the first message
    // at least 1000 ms after the window began opens a new one with count 1. With a limit of 2000,
    // the 2000th message in that window passes and the 2001st closes the connection.
    if (bytes.size() > lim.maxMessageBytes) {
        CloseConnection(
            c, DisconnectCause::MessageTooLarge,
            fmt::format("message of {} bytes, limit {}", bytes.size(), lim.maxMessageBytes));
    } else if (now - c.rateWindowStartMs >= 1000) {
        c.rateWindowStartMs = now;
        c.rateCount = 1;
    } else if (++c.rateCount > lim.maxMessagesPerSecond) {
        CloseConnection(c, DisconnectCause::RateLimit,
                        fmt::format("more than {} messages in a second", lim.maxMessagesPerSecond));
    }
    // CloseConnection has already moved c out of conns_, but the graveyard still owns it, so the
    // flag can be read until the clear.
    if (c.closed) {
        graveyard_.clear();
        return;
    }

    std::optional<ClientMessage> decoded = DecodeClientMessage(bytes);
    if (!decoded) {
        Bad(c, "undecodable message");
    } else if (!std::holds_alternative<StreamMsg>(*decoded) && channel != Channel::Reliable) {
        // Streams are accepted on either channel; the other messages depend on reliable, ordered
        // delivery and count as bad when they arrive elsewhere.
        Bad(c, "reliable message on the unreliable channel");
    } else if (auto* hello = std::get_if<HelloMsg>(&*decoded)) {
        if (c.welcomed) {
            Bad(c, "second hello");
        } else if (hello->protocol != kProtocolVersion) {
            CloseConnection(
                c, DisconnectCause::ProtocolMismatch,
                fmt::format("protocol {}, server speaks {}", hello->protocol, kProtocolVersion));
        } else {
            if (hello->userId.empty()) {
                if (!config_.allowGuests) {
                    CloseConnection(c, DisconnectCause::GuestsNotAllowed, "guest refused");
                } else {
                    // Looks the world up without creating it. Names are drawn until one is not
                    // online there; if the world does not exist yet, the first draw will do.
                    auto w = worlds_.find({hello->appId, hello->gameVersion});
                    do {
                        c.userId = RandomName("guest-");
                    } while (w != worlds_.end() && w->second->online.count(c.userId));
                    c.guest = true;
                }
            } else {
                // A user id needs a ticket that is valid against the wall clock. Malformed tickets
                // and bad signatures share one cause, so the client is not told which it was.
                switch (ticket::Check(config_.ticketKey, hello->userId, hello->ticket,
                                      clock_.unixSeconds())) {
                    case ticket::Verdict::Valid:
                        c.userId = hello->userId;
                        break;
                    case ticket::Verdict::Expired:
                        CloseConnection(c, DisconnectCause::TicketExpired, "expired ticket");
                        break;
                    case ticket::Verdict::Malformed:
                    case ticket::Verdict::BadSignature:
                        CloseConnection(c, DisconnectCause::TicketInvalid, "invalid ticket");
                        break;
                }
            }
            // A refused hello must not reach this block: Forget has already run for that
            // connection and returns early the next time, so a world count added now would never
            // be taken back.
            if (!c.closed) {
                auto& slot = worlds_[{hello->appId, hello->gameVersion}];
                if (!slot) {
                    slot = std::make_unique<World>();
                    slot->appId = hello->appId;
                    slot->gameVersion = hello->gameVersion;
                }
                c.world = slot.get();
                ++c.world->connections;
                // One user id can be online through several connections, so each id maps to a
                // collection of them and goes offline when the last is erased.
                c.world->online[c.userId].insert(c.id);
                c.welcomed = true;
                WelcomeMsg w;
                w.userId = c.userId;
                w.clientTimeEcho = hello->clientTimeMs;
                w.serverTimeMs = ServerTimeMs();
                w.limits = {lim.maxMessageBytes, lim.maxMessagesPerSecond, lim.maxObjectsPerClient,
                            lim.maxObjectsPerRoom};
                Send(c.id, w);
            }
        }
    } else if (!c.welcomed) {
        Bad(c, "message before hello");
    } else {
        // From here c.welcomed holds, so c.world is set and the handlers can rely on it.
        std::visit(
            [&](auto& m) {
                using T = std::decay_t<decltype(m)>;
                // Hello was dealt with above, so its branch is empty. A new ClientMessage
                // alternative needs its own branch: the chain has no final else, and the message
                // would be dropped without a sign.
                if constexpr (std::is_same_v<T, HelloMsg>) {
                } else if constexpr (std::is_same_v<T, JoinLobbyMsg>) {
                    HandleJoinLobby(c);
                } else if constexpr (std::is_same_v<T, CreateRoomMsg>) {
                    HandleCreate(c, m);
                } else if constexpr (std::is_same_v<T, JoinRoomMsg>) {
                    HandleJoin(c, m);
                } else if constexpr (std::is_same_v<T, JoinRandomMsg>) {
                    HandleJoinRandom(c, m);
                } else if constexpr (std::is_same_v<T, UpdateRoomMsg>) {
                    HandleUpdateRoom(c, m);
                } else if constexpr (std::is_same_v<T, SetPlayerPropsMsg>) {
                    HandleSetPlayerProps(c, m);
                } else if constexpr (std::is_same_v<T, InstantiateMsg>) {
                    HandleInstantiate(c, m);
                } else if constexpr (std::is_same_v<T, DestroyMsg>) {
                    HandleDestroy(c, m);
                } else if constexpr (std::is_same_v<T, RequestOwnershipMsg>) {
                    HandleOwnership(c, m);
                } else if constexpr (std::is_same_v<T, RpcMsg>) {
                    HandleRpc(c, m);
                } else if constexpr (std::is_same_v<T, StreamMsg>) {
                    HandleStream(c, m);
                } else if constexpr (std::is_same_v<T, PingMsg>) {
                    Send(c.id, PongMsg{m.clientTimeMs, ServerTimeMs()});
                } else if constexpr (std::is_same_v<T, FindFriendsMsg>) {
                    HandleFindFriends(c, m);
                }
            },
            *decoded);
    }
    // Handlers may have closed c or other connections, so they are destroyed only now, when no
    // reference to them is used any more.
    graveyard_.clear();
}

void ServerCore::Impl::Tick() {
    uint64_t now = Now();
    const uint32_t timeout = config_.limits.peerTimeoutMs;
    // A scan of every connection is cheap but needless every loop; a tenth of
    // the timeout keeps the drop within 10% of it.
    if (now - lastTimeoutScanMs_ >= std::max<uint32_t>(1, timeout / 10)) {
        lastTimeoutScanMs_ = now;
        // Collected first because closing a connection erases it from conns_, which would
        // invalidate the iterator of a loop over that map.
        std::vector<Connection*> silent;
        for (auto& [id, c] : conns_)
            if (now - c->lastHeardMs > timeout) silent.push_back(c.get());
        for (Connection* c : silent)
            if (!c->closed) CloseConnection(*c, DisconnectCause::Timeout, "silent for the timeout");
    }
    ExpireRooms();
    PushLobbies(false);
    graveyard_.clear();
}

void ServerCore::Impl::Shutdown() {
    // Copied for the same reason as in Tick: each close shrinks conns_. The pointers stay valid
    // until the graveyard is cleared.
    std::vector<Connection*> all;
    for (auto& [id, c] : conns_) all.push_back(c.get());
    for (Connection* c : all)
        CloseConnection(*c, DisconnectCause::ServerShutdown, "server shutting down");
    graveyard_.clear();
}

void ServerCore::Impl::Bad(Connection& c, const char* what) {
    ++stats_.badMessages;
    ++c.badCount;
    // Only the first bad message is logged per connection, so a faulty client cannot flood the
    // log. With maxBadMessages at 20, the 21st closes it.
    if (c.badCount == 1)
        engine::Log::Debugf("relay: connection {}: dropped a bad message ({})", c.id, what);
    if (c.badCount > config_.limits.maxBadMessages)
        CloseConnection(c, DisconnectCause::BadMessages,
                        fmt::format("more than {} bad messages, last: {}",
                                    config_.limits.maxBadMessages, what));
}

void ServerCore::Impl::CloseConnection(Connection& c, DisconnectCause cause,
                                       const std::string& reason) {
    // Makes a second close of the same connection a no-op, so it is counted and sent to the output
    // once.
    if (c.closed) return;
    engine::Log::Debugf("relay: closing connection {}: {}", c.id, reason);
    ++stats_.closedByServer;
    ConnId id = c.id;
    // The state goes before the output is told. If Close leads straight back to OnDisconnect for
    // this id, the lookup fails and returns without clearing the graveyard under the caller.
    Forget(c);
    out_.Close(id, cause);
}

void ServerCore::Impl::Forget(Connection& c) {
    if (c.closed) return;
    // The room is left first, while c.world and the online entry are still in place and before the
    // test below for a world without rooms.
    if (c.room) LeaveRoom(c);
    if (World* w = c.world) {
        w->lobby.erase(c.id);
        auto on = w->online.find(c.userId);
        if (on != w->online.end()) {
            on->second.erase(c.id);
            if (on->second.empty()) w->online.erase(on);
        }
        --w->connections;
        // A world lasts as long as it has a connection or a room, so a room kept by its
        // time-to-live holds its world even with nobody connected.
        if (w->connections == 0 && w->rooms.empty()) worlds_.erase({w->appId, w->gameVersion});
        c.world = nullptr;
    }
    if (!c.origin.empty()) {
        auto n = connectionsByOrigin_.find(c.origin);
        if (n != connectionsByOrigin_.end() && --n->second == 0) connectionsByOrigin_.erase(n);
    }
    c.closed = true;
    auto it = conns_.find(c.id);
    if (it != conns_.end()) {
        // Ownership moves to the graveyard instead of ending here, because callers such as
        // OnReceive still hold a reference to c and read c.closed.
        graveyard_.push_back(std::move(it->second));
        conns_.erase(it);
    }
}

// The result is a view of the shared targets_ buffer, so it must be used before the next call
// overwrites it. For members 1, 2 and 3 with except 2 it holds the connections of 1 and 3; an
// except that matches no actor selects everyone.
std::span<const ConnId> ServerCore::Impl::MembersOf(const Room& room, int32_t except) {
    targets_.clear();
    for (const auto& [actor, m] : room.members)
        if (actor != except) targets_.push_back(m.conn);
    return targets_;
}

// Pads the random number to 16 hex digits: a draw of 255 with the prefix guest- gives
// guest-00000000000000ff.
std::string ServerCore::Impl::RandomName(const char* prefix) {
    return fmt::format("{}{:016x}", prefix, rng_());
}

// Guests get a new name on every connection, so counting rooms by name would start afresh after a
// reconnect; the address does not change with it. The prefixes keep an address and a user id with
// the same text apart. A guest without an origin falls back to its name.
std::string ServerCore::Impl::CreatorKey(const Connection& c) const {
    return c.guest && !c.origin.empty() ? "address " + c.origin : "user " + c.userId;
}

}  // namespace relay
