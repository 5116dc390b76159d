/*
 * Runs a client's session with a relay server, from the handshake through lobby and room to the
 * end of the link. Service drives it: transport events are absorbed, timers checked, then queued
 * messages handled and passed to the listeners. Two states run side by side: link_ follows the
 * wire as events arrive, while state_ follows requests and dispatched messages, so a paused client
 * still meets changes in arrival order. Requests test state_ before they send. The local copy of
 * the room changes as messages are handled, except that objects created or destroyed here change
 * at once.
 */
#include "platform/relay/client.h"

#include "platform/core/log.h"

#include <algorithm>
#include <chrono>

namespace relay {

const char* StateName(ClientState s) {
    switch (s) {
        case ClientState::Disconnected:
            return "disconnected";
        case ClientState::Connecting:
            return "connecting";
        case ClientState::Connected:
            return "connected";
        case ClientState::InLobby:
            return "in lobby";
        case ClientState::Joining:
            return "joining";
        case ClientState::InRoom:
            return "in room";
        case ClientState::Disconnecting:
            return "disconnecting";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

// The clock is monotonic, so setting the system time cannot trip a timeout. Its epoch is
// arbitrary: only differences between two readings mean anything.
uint64_t Client::SteadyMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

Client::Client(ClientSettings settings, std::unique_ptr<ClientTransport> transport, Clock clock)
    : settings_(std::move(settings)), transport_(std::move(transport)), clock_(std::move(clock)) {}

// Resets a link still in use. Listeners hear nothing of it, since the end of a link is reported
// through Dispatch.
Client::~Client() {
    if (link_ != Link::Idle) transport_->Reset();
}

// Null and duplicates are ignored, so a listener is called once per event. The client never
// deletes a listener: it must be removed before it is destroyed.
void Client::AddListener(ClientListener* l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void Client::RemoveListener(ClientListener* l) {
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it == listeners_.end()) return;
    // Erasing in the middle of an Emit would move later listeners down one place and make the loop
    // skip one. A null keeps the indices stable.
    if (emitDepth_ > 0)
        *it = nullptr;  // compacted once the outermost callback returns
    else
        listeners_.erase(it);
}

// Calls f on the listeners in the order they were added. Callbacks may add or remove listeners and
// may cause further events, so emitDepth_ counts the nesting and the list is compacted only when
// it is back at zero.
template <typename F>
void Client::Emit(F f) {
    ++emitDepth_;
    // Listeners added during the callback are not called for this event.
    size_t n = listeners_.size();
    // Goes by index because an add during a callback can reallocate the vector. A listener removed
    // earlier in the same event is null here and is passed over.
    for (size_t i = 0; i < n; ++i)
        if (ClientListener* l = listeners_[i]) f(*l);
    if (--emitDepth_ == 0)
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr),
                         listeners_.end());
}

void Client::Debug(const std::string& line) const {
    if (!settings_.logErrorsOnly) engine::Log::Debug(line);
}
void Client::Error(const std::string& line) const {
    engine::Log::Error(line);
}

// Encodes m and hands it to the transport. True means the transport took it, not that the server
// accepted it. Requests that start something, such as JoinRoom, change state only after true, so a
// failed send leaves them nothing to undo.
template <typename M>
bool Client::SendMessage(const M& m, Channel ch) {
    // AwaitWelcome is allowed because the hello itself is sent through here before the server has
    // answered.
    if (link_ != Link::Up && link_ != Link::AwaitWelcome) return false;
    if (!EncodableMessage(m)) {
        Error(
            "relay client: message not sent: a text, list or value is over the protocol's limits");
        return false;
    }
    // The buffer is reused between messages, so leftovers of the last one would otherwise precede
    // this one.
    writer_.bytes().clear();
    EncodeMessage(writer_, m);
    // The limit arrives with the welcome; zero turns the check off.
    if (limits_.maxMessageBytes && writer_.bytes().size() > limits_.maxMessageBytes) {
        Error("relay client: message not sent: " + std::to_string(writer_.bytes().size()) +
              " bytes is over the server's limit");
        return false;
    }
    if (!transport_->Send(ch, writer_.bytes())) {
        Error("relay client: message not sent: the link refused it");
        return false;
    }
    return true;
}

// Goes by state_, not by the link: after a loss this stays true until LinkEnded is dispatched. A
// send in that gap fails in SendMessage, which tests link_.
bool Client::IsConnected() const {
    return state_ == ClientState::Connected || state_ == ClientState::InLobby ||
           state_ == ClientState::Joining || state_ == ClientState::InRoom;
}

// ---------------------------------------------------------------- connection

bool Client::Connect(const std::string& host, uint16_t port, const std::string& userId,
                     const std::string& ticket) {
    // Both tests are needed: a link can be idle while its LinkEnded still waits in the inbox, and
    // that old end would then close the new session.
    if (state_ != ClientState::Disconnected || link_ != Link::Idle) return false;
    if (!transport_->Connect(host, port)) {
        Error("relay client: cannot connect to " + host);
        return false;
    }
    // Kept for Absorb, which puts both in the hello once the transport is connected.
    requestedUser_ = userId;
    ticket_ = ticket;
    userDisconnect_ = false;
    welcomed_ = false;
    state_ = ClientState::Connecting;
    link_ = Link::Connecting;
    linkSince_ = clock_();
    return true;
}

// Starts the close and returns. The session ends when a later dispatch reaches LinkEnded, so room
// data and OnDisconnected are left to HandleLinkEnded.
void Client::Disconnect() {
    if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
    // Makes HandleLinkEnded leave out OnConnectionLost and OnConnectFailed, as this end was asked
    // for.
    userDisconnect_ = true;
    state_ = ClientState::Disconnecting;
    if (link_ == Link::Idle) return;  // already down; the buffered end finishes it
    transport_->Disconnect();
    link_ = Link::Closing;
    linkSince_ = clock_();
}

// Has to be called regularly: receiving, heartbeats and timeouts all happen here. The whole round
// uses one time reading, except where a handler starts something that reads the clock itself.
void Client::Service() {
    uint64_t now = clock_();
    events_.clear();
    if (link_ != Link::Idle) transport_->Poll(events_);
    for (auto& e : events_) Absorb(e, now);
    // After the events, so that traffic picked up in this round counts as a sign of life. The
    // other way round, a long gap between calls would time out a link with data waiting.
    CheckTimers(now);
    Dispatch();
    // Last, so that messages sent by handlers during Dispatch are included. link_ is tested again
    // because the steps above may have ended it.
    if (link_ != Link::Idle) transport_->Flush();
}

// Takes in one transport event on arrival, paused or not. The handshake, liveness and clock
// samples are settled here; what listeners may need to hear of goes to inbox_.
void Client::Absorb(ClientTransport::Event& e, uint64_t now) {
    // Once the link has ended, the rest of the batch is ignored. LinkEnded is therefore the last
    // inbox entry of its session.
    if (link_ == Link::Idle) return;
    switch (e.kind) {
        case ClientTransport::EventKind::Connected: {
            // A Disconnect during connecting has moved link_ to Closing, and no hello may follow
            // it.
            if (link_ != Link::Connecting) return;
            link_ = Link::AwaitWelcome;
            lastHeard_ = now;
            HelloMsg h;
            h.appId = settings_.appId;
            h.gameVersion = settings_.gameVersion;
            h.userId = requestedUser_;
            h.ticket = ticket_;
            // The welcome carries an echo of this, which gives the first clock sample before any
            // ping.
            h.clientTimeMs = static_cast<uint32_t>(now);
            SendMessage(h);
            return;
        }
        case ClientTransport::EventKind::Disconnected:
            // An end without a cause after our own Disconnect is put down to the client's request;
            // a cause given by the transport is kept.
            inbox_.push_back(LinkEnded{e.cause == DisconnectCause::None && userDisconnect_
                                           ? DisconnectCause::ClientRequest
                                           : e.cause});
            link_ = Link::Idle;
            return;
        case ClientTransport::EventKind::Received:
            break;
    }
    // Set before decoding, so even a malformed message shows that the peer is alive.
    lastHeard_ = now;
    std::optional<ServerMessage> m = DecodeServerMessage(e.bytes);
    if (!m) {
        // A broken server message is dropped; log the first few only.
        if (++badFromServer_ <= 3)
            Error("relay client: dropped a malformed message from the server");
        return;
    }
    // Pongs bypass the inbox: measured at dispatch, a pause would be counted as round-trip time.
    if (auto* pong = std::get_if<PongMsg>(&*m)) {
        TimeSample(pong->clientTimeEcho, pong->serverTimeMs, now);
        return;
    }
    if (auto* w = std::get_if<WelcomeMsg>(&*m)) {
        // Drops a repeated welcome, and one that arrives while the link is closing.
        if (link_ != Link::AwaitWelcome) return;
        link_ = Link::Up;
        lastPing_ = now;
        TimeSample(w->clientTimeEcho, w->serverTimeMs, now);
    }
    // Noted on arrival rather than at dispatch, so a paused client with the answer already queued
    // does not report a join timeout.
    if (std::holds_alternative<RoomJoinedMsg>(*m) || std::holds_alternative<JoinFailedMsg>(*m))
        joinAnswered_ = true;
    inbox_.push_back(std::move(*m));
}

// Applies the timers of the link's current phase. The differences are unsigned, so now must not be
// earlier than the stored times; a later stored time would wrap to a huge wait and end the link.
void Client::CheckTimers(uint64_t now) {
    switch (link_) {
        case Link::Idle:
            return;
        case Link::Connecting:
            if (now - linkSince_ > settings_.connectTimeoutMs)
                EndLink(DisconnectCause::ServerUnreachable);
            return;
        case Link::AwaitWelcome:
            // linkSince_ is not restarted when the transport connects, so connecting and the
            // welcome share one allowance: with 10000 ms, a link that is up after 7000 leaves 3000
            // for the welcome.
            if (now - linkSince_ > settings_.connectTimeoutMs) EndLink(DisconnectCause::Timeout);
            return;
        case Link::Closing:
            // The transport may never confirm the close. After this wait the link is dropped and
            // still reported as requested.
            if (now - linkSince_ > settings_.disconnectTimeoutMs)
                EndLink(DisconnectCause::ClientRequest);
            return;
        case Link::Up:
            if (now - lastHeard_ > settings_.peerTimeoutMs) {
                EndLink(DisconnectCause::Timeout);
                return;
            }
            // Queued like any event, so a paused client learns of it in order.
            if (state_ == ClientState::Joining && !joinAnswered_ &&
                now - joinSince_ > settings_.joinTimeoutMs) {
                // Stops a second timeout from being queued: while dispatch is paused, state_ stays
                // Joining and the test above would pass in each round.
                joinAnswered_ = true;
                inbox_.push_back(JoinTimedOut{});
            }
            // Several heartbeats per timeout, however the two are set.
            if (now - lastPing_ >=
                std::min(settings_.pingIntervalMs, settings_.peerTimeoutMs / 4)) {
                // With a ping interval of 5000 ms and a peer timeout of 8000, the smaller value,
                // 8000 / 4 = 2000, sets the pace.
                lastPing_ = now;
                SendMessage(PingMsg{static_cast<uint32_t>(now)});
            }
            return;
    }
}

// Ends the link from this side. The end is queued instead of reported, so messages received before
// it are still handled first.
void Client::EndLink(DisconnectCause cause) {
    transport_->Reset();
    link_ = Link::Idle;
    inbox_.push_back(LinkEnded{cause});
}

// Handles the inbox in arrival order. paused_ is read again before each entry, so a handler that
// pauses the client stops delivery right after its own event.
void Client::Dispatch() {
    while (!paused_ && !inbox_.empty()) {
        // Taken off the queue before handling, so the entry in progress does not depend on what a
        // handler does to the queue.
        Inbound in = std::move(inbox_.front());
        inbox_.pop_front();
        if (auto* m = std::get_if<ServerMessage>(&in))
            Handle(*m);
        else if (auto* end = std::get_if<LinkEnded>(&in))
            HandleLinkEnded(end->cause);
        else
            HandleJoinTimedOut();
    }
}

// Tells listeners in a fixed order: the cause, unless the client asked for the end, then
// OnLeftRoom if there was a room, then OnDisconnected. The room stays readable through the first
// two, since ResetSession runs after them.
void Client::HandleLinkEnded(DisconnectCause cause) {
    bool wasWelcomed = welcomed_;
    bool inRoom = room_.has_value();
    bool requested = userDisconnect_;
    // Makes requests and Connect fail inside the coming callbacks, while the old session's data is
    // still in place.
    state_ = ClientState::Disconnecting;
    if (!requested) {
        Debug(std::string("relay client: link ended: ") + std::string(CauseName(cause)));
        if (wasWelcomed)
            Emit([&](ClientListener& l) { l.OnConnectionLost(cause); });
        else
            Emit([&](ClientListener& l) { l.OnConnectFailed(cause); });
    }
    if (inRoom) Emit([](ClientListener& l) { l.OnLeftRoom(); });
    ResetSession();
    // Set before the last callback, so a handler of OnDisconnected can call Connect straight away.
    state_ = ClientState::Disconnected;
    Emit([](ClientListener& l) { l.OnDisconnected(); });
}

void Client::HandleJoinTimedOut() {
    // The client may have begun to disconnect after the timeout was queued; the join then needs no
    // failure of its own.
    if (state_ != ClientState::Joining) return;
    Error("relay client: no answer to the join within " + std::to_string(settings_.joinTimeoutMs) +
          " ms");
    // The answer may still come, with the server counting this client in the
    // room, and only a disconnect leaves a room: the client is disconnecting
    // when the failure is reported, so a handler's retry is refused at once
    // rather than lost with the link.
    state_ = stateBeforeJoin_;
    // Also marks the end as requested, so listeners get the join failure and later OnDisconnected,
    // but no OnConnectionLost.
    Disconnect();
    EmitJoinFailed(joinOp_, code::kJoinTimedOut);
}

// Each kind of request has its own failure callback. The kind comes from the server's answer or,
// on a timeout, from joinOp_.
void Client::EmitJoinFailed(JoinOp op, int code) {
    switch (op) {
        case JoinOp::Create:
            Emit([&](ClientListener& l) { l.OnCreateRoomFailed(code); });
            break;
        case JoinOp::Join:
            Emit([&](ClientListener& l) { l.OnJoinRoomFailed(code); });
            break;
        case JoinOp::Random:
            Emit([&](ClientListener& l) { l.OnJoinRandomFailed(code); });
            break;
    }
}

// Clears what belongs to one session. localProps_ and friends_ are left alone, so properties set
// earlier still go out with the next join.
void Client::ResetSession() {
    room_.reset();
    roomList_.clear();
    welcomed_ = false;
    userDisconnect_ = false;
    // Samples from the old link must not compete with those of the next, whose server clock may
    // differ. offset_ keeps its value until a new sample replaces it.
    samples_.clear();
}

// ---------------------------------------------------------------- dispatch

void Client::Handle(ServerMessage& msg) {
    // The branch is chosen at compile time for each message type, and m is mutable so that its
    // contents can be moved out. Branches test the state again because a message may have waited
    // in the inbox while the state moved on.
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, WelcomeMsg>) {
                // Disconnect may have been called while the welcome was queued; the session must
                // not come back to life.
                if (state_ != ClientState::Connecting) return;
                welcomed_ = true;
                userId_ = m.userId;
                limits_ = m.limits;
                state_ = ClientState::Connected;
                Debug("relay client: connected");
                Emit([](ClientListener& l) { l.OnConnected(); });
            } else if constexpr (std::is_same_v<T, LobbyJoinedMsg>) {
                if (state_ != ClientState::Connected) return;
                state_ = ClientState::InLobby;
                Emit([](ClientListener& l) { l.OnLobbyJoined(); });
            } else if constexpr (std::is_same_v<T, RoomListMsg>) {
                // Also accepted while joining, as there is no room yet. Once in a room the list is
                // stale and is not kept.
                if (!IsConnected() || room_) return;
                roomList_ = std::move(m.rooms);
                Emit([&](ClientListener& l) { l.OnRoomListUpdated(roomList_); });
            } else if constexpr (std::is_same_v<T, RoomJoinedMsg>) {
                // An answer that comes after the join was given up, for example after a timeout,
                // is dropped here.
                if (state_ != ClientState::Joining) return;
                RoomData r;
                r.state = {m.room.name,
                           m.room.maxPlayers,
                           m.room.visible,
                           m.room.open,
                           std::move(m.room.properties),
                           std::move(m.room.lobbyKeys),
                           m.room.emptyRoomTtlMs};
                r.localActor = m.localActor;
                r.master = m.masterActor;
                for (auto& p : m.players) {
                    // The local player is in the list too. This flag later keeps HandlePlayerLeft
                    // from removing it and directs its property changes to localProps_.
                    bool local = p.actor == m.localActor;
                    r.players[p.actor] = {p.actor, std::move(p.nickname), std::move(p.userId),
                                          std::move(p.properties), local};
                }
                // Room and state are complete before the callbacks, so a handler can use the room
                // at once. The creator gets OnRoomCreated first, then OnRoomJoined like everyone
                // else.
                room_ = std::move(r);
                state_ = ClientState::InRoom;
                roomList_.clear();
                if (m.created) Emit([](ClientListener& l) { l.OnRoomCreated(); });
                Emit([](ClientListener& l) { l.OnRoomJoined(); });
            } else if constexpr (std::is_same_v<T, JoinFailedMsg>) {
                if (state_ != ClientState::Joining) return;
                // Restored before the callback, so a handler may start another join from inside
                // it.
                state_ = stateBeforeJoin_;
                EmitJoinFailed(m.op, m.code);
            } else if constexpr (std::is_same_v<T, FriendListMsg>) {
                friends_ = std::move(m.friends);
                Emit([&](ClientListener& l) { l.OnFriendListUpdated(friends_); });
            } else if constexpr (std::is_same_v<T, PongMsg>) {
                // handled on arrival
            } else {
                if (!room_) return;  // room traffic after leaving: stale
                if constexpr (std::is_same_v<T, PlayerEnteredMsg>) {
                    PlayerInfo& p = m.player;
                    // The local entry was made from RoomJoinedMsg; replacing it here would clear
                    // its isLocal flag.
                    if (p.actor == room_->localActor) return;
                    auto [it, fresh] = room_->players.insert_or_assign(
                        p.actor, Player{p.actor, std::move(p.nickname), std::move(p.userId),
                                        std::move(p.properties), false});
                    (void)fresh;
                    const Player& entered = it->second;
                    Emit([&](ClientListener& l) { l.OnPlayerEntered(entered); });
                } else if constexpr (std::is_same_v<T, PlayerLeftMsg>) {
                    HandlePlayerLeft(m);
                } else if constexpr (std::is_same_v<T, RoomUpdatedMsg>) {
                    RoomState& s = room_->state;
                    // Merged before the callback: listeners receive the delta and can read the
                    // resulting state from the room.
                    MergeProperties(s.properties, m.delta);
                    // The two booleans count only when their flag is set; without the test, a
                    // change of properties alone could close or hide the room.
                    if (m.flags & kRoomFlagOpen) s.open = m.open;
                    if (m.flags & kRoomFlagVisible) s.visible = m.visible;
                    Emit([&](ClientListener& l) { l.OnRoomPropertiesChanged(m.delta); });
                } else if constexpr (std::is_same_v<T, PlayerPropsChangedMsg>) {
                    auto it = room_->players.find(m.actor);
                    if (it == room_->players.end()) return;
                    MergeProperties(it->second.properties, m.delta);
                    // The copy outside the room follows what the server sent, so the next join
                    // starts from the same values.
                    if (it->second.isLocal) MergeProperties(localProps_, m.delta);
                    const Player& p = it->second;
                    Emit([&](ClientListener& l) { l.OnPlayerPropertiesChanged(p, m.delta); });
                } else if constexpr (std::is_same_v<T, ObjectCreatedMsg>) {
                    HandleObjectCreated(m);
                } else if constexpr (std::is_same_v<T, ObjectRejectedMsg>) {
                    auto it = room_->objects.find(m.viewId);
                    // Undoes the early local create of InstantiateAs. The creator is compared
                    // because, after a clash, the id may already stand for another client's
                    // object, which must stay.
                    if (it != room_->objects.end() && it->second.creator == room_->localActor) {
                        Debug("relay client: the server refused view " + std::to_string(m.viewId));
                        RemoveObject(m.viewId);
                    }
                } else if constexpr (std::is_same_v<T, ObjectDestroyedMsg>) {
                    RemoveObject(m.viewId);
                } else if constexpr (std::is_same_v<T, OwnerChangedMsg>) {
                    auto it = room_->objects.find(m.viewId);
                    if (it == room_->objects.end()) return;
                    int32_t previous = it->second.owner;
                    it->second.owner = m.owner;
                    const NetworkObject& o = it->second;
                    Emit([&](ClientListener& l) { l.OnOwnershipChanged(o, previous); });
                } else if constexpr (std::is_same_v<T, RpcDeliveryMsg>) {
                    if (!room_->objects.count(m.viewId)) return;  // unknown view: dropped
                    RpcCall call{m.viewId, std::move(m.method), std::move(m.args), m.sender,
                                 m.senderWasMaster};
                    Emit([&](ClientListener& l) { l.OnRpc(call); });
                } else if constexpr (std::is_same_v<T, StreamDeliveryMsg>) {
                    auto it = room_->objects.find(m.viewId);
                    if (it == room_->objects.end()) return;
                    it->second.hasStream = true;
                    // Copied, not moved, because the callback below still reads m.payload.
                    it->second.lastStream = m.payload;
                    const NetworkObject& o = it->second;
                    Emit([&](ClientListener& l) { l.OnStream(o, m.payload, m.sender); });
                }
            }
        },
        msg);
}

// Takes a player out in fixed steps that listeners can rely on. Callbacks run between the steps
// and may change the room, so room_ is tested again after them and ids are gathered before they
// are acted on.
void Client::HandlePlayerLeft(const PlayerLeftMsg& m) {
    auto it = room_->players.find(m.actor);
    // The local player is never removed this way: its stay ends with the session.
    if (it == room_->players.end() || it->second.isLocal) return;
    // Moved out before the erase: lookups no longer find the player, while OnPlayerLeft still gets
    // its data.
    Player leaver = std::move(it->second);
    room_->players.erase(it);
    // 1. The master updates.
    int32_t before = room_->master;
    // Set before any callback, so a handler of OnPlayerLeft already sees the new master.
    room_->master = m.newMaster;
    // 2. "Player left" while the leaver's objects still exist.
    Emit([&](ClientListener& l) { l.OnPlayerLeft(leaver); });
    if (!room_) return;
    // 3. "Master switched" if it changed.
    if (room_->master != before) {
        // A new master that is not among the known players is stored but not announced.
        if (const Player* nm = FindPlayer(room_->master))
            Emit([&](ClientListener& l) { l.OnMasterSwitched(*nm); });
        if (!room_) return;
    }
    // 4. The leaver's player objects go, in creation order.
    std::vector<int32_t> gone;
    // The creator decides, not the present owner. Ids are collected rather than pointers, since
    // each removal and its callback can change the map.
    for (const NetworkObject* o : Objects())
        if (!o->roomObject && o->creator == leaver.actor) gone.push_back(o->viewId);
    for (int32_t id : gone) {
        RemoveObject(id);
        if (!room_) return;
    }
    // 5. Room objects it owned have no owner.
    std::vector<int32_t> orphaned;
    for (const NetworkObject* o : Objects())
        if (o->owner == leaver.actor) orphaned.push_back(o->viewId);
    for (int32_t id : orphaned) {
        if (!room_) return;
        auto oi = room_->objects.find(id);
        // Looked up afresh because an earlier callback may have destroyed the object.
        if (oi == room_->objects.end() || oi->second.owner != leaver.actor) continue;
        // Owner 0 means nobody, and IsControlledHere then gives control to the master client.
        oi->second.owner = 0;
        const NetworkObject& o = oi->second;
        Emit([&](ClientListener& l) { l.OnOwnershipChanged(o, leaver.actor); });
    }
}

// An unknown id is added and announced. A create for an object already held only updates its
// owner, without a callback, unless it shows that another client won the same id.
void Client::HandleObjectCreated(ObjectCreatedMsg& m) {
    auto existing = room_->objects.find(m.spawn.viewId);
    if (existing != room_->objects.end()) {
        // Can happen with room objects, whose ids come from one shared range: an old and a new
        // master may both pick the same lowest free id.
        if (existing->second.creator == room_->localActor && m.creator != room_->localActor) {
            // Someone else's create reached the server first: ours will be
            // refused, so our copy makes way now.
            RemoveObject(m.spawn.viewId);
            if (!room_) return;
        } else {
            existing->second.owner = m.owner;
            return;
        }
    }
    NetworkObject o;
    o.viewId = m.spawn.viewId;
    o.path = std::move(m.spawn.path);
    o.position = m.spawn.position;
    o.rotation = m.spawn.rotation;
    o.group = m.spawn.group;
    o.data = std::move(m.spawn.data);
    o.creator = m.creator;
    o.owner = m.owner;
    o.roomObject = m.spawn.roomObject;
    o.hasStream = m.hasStream;
    o.lastStream = std::move(m.lastStream);
    const NetworkObject& added = AddObject(std::move(o));
    Emit([&](ClientListener& l) { l.OnObjectCreated(added); });
}

// Stores the object under the next sequence number, by which Objects sorts. An id used again gets
// a new number and so moves to the end.
NetworkObject& Client::AddObject(NetworkObject o) {
    // Read before o is moved from below.
    int32_t id = o.viewId;
    room_->objectSeq[id] = room_->nextSeq++;
    return room_->objects.insert_or_assign(id, std::move(o)).first->second;
}

// The object leaves both maps before the callback, so FindObject already returns null for it while
// the listener gets the moved-out copy. An unknown id does nothing.
void Client::RemoveObject(int32_t viewId) {
    auto it = room_->objects.find(viewId);
    if (it == room_->objects.end()) return;
    NetworkObject gone = std::move(it->second);
    room_->objects.erase(it);
    // Both maps must hold the same ids: Objects reads objectSeq with at(), which throws for a
    // missing key.
    room_->objectSeq.erase(viewId);
    Emit([&](ClientListener& l) { l.OnObjectDestroyed(gone); });
}

// ---------------------------------------------------------------- requests

bool Client::JoinLobby() {
    // True means the request was sent. state_ stays Connected until LobbyJoinedMsg is handled.
    if (state_ != ClientState::Connected) return false;
    return SendMessage(JoinLobbyMsg{});
}

bool Client::CanStartJoin() const {
    return state_ == ClientState::Connected || state_ == ClientState::InLobby;
}

// Called after the join message has been sent. The state at the start is kept so that a refusal
// can return to it, be it Connected or InLobby.
void Client::StartJoin(JoinOp op) {
    stateBeforeJoin_ = state_;
    state_ = ClientState::Joining;
    joinOp_ = op;
    joinSince_ = clock_();
    joinAnswered_ = false;
}

// In a room the change is only sent, and the local copies wait for PlayerPropsChangedMsg.
// Elsewhere it is merged here and goes out with the next join request.
bool Client::SetLocalPlayerProperties(const Properties& delta) {
    if (state_ == ClientState::InRoom) return SendMessage(SetPlayerPropsMsg{delta});
    MergeProperties(localProps_, delta);
    return true;
}

bool Client::JoinRandomRoom(const Properties& expected, uint8_t expectedMaxPlayers) {
    if (!CanStartJoin()) return false;
    if (!SendMessage(JoinRandomMsg{expected, expectedMaxPlayers, {nickname_, localProps_}}))
        return false;
    StartJoin(JoinOp::Random);
    return true;
}

bool Client::CreateRoom(const RoomOptions& o) {
    if (!CanStartJoin()) return false;
    RoomSetup s{o.name,       o.maxPlayers, o.visible,       o.open,
                o.properties, o.lobbyKeys,  o.emptyRoomTtlMs};
    if (!SendMessage(CreateRoomMsg{std::move(s), {nickname_, localProps_}})) return false;
    StartJoin(JoinOp::Create);
    return true;
}

bool Client::JoinRoom(const std::string& name) {
    if (!CanStartJoin()) return false;
    if (!SendMessage(JoinRoomMsg{name, {nickname_, localProps_}})) return false;
    StartJoin(JoinOp::Join);
    return true;
}

// Refused while joining and in a room. The answer comes through OnFriendListUpdated.
bool Client::FindFriends(const std::vector<std::string>& userIds) {
    if (!CanStartJoin()) return false;
    return SendMessage(FindFriendsMsg{userIds});
}

bool Client::SetRoomProperties(const Properties& delta) {
    if (state_ != ClientState::InRoom) return false;
    // Flags of 0 mark both booleans as not set. The local room state changes when RoomUpdatedMsg
    // comes back, not here.
    return SendMessage(UpdateRoomMsg{delta, 0, false, false});
}

bool Client::SetRoomOpen(bool open) {
    if (state_ != ClientState::InRoom) return false;
    return SendMessage(UpdateRoomMsg{{}, kRoomFlagOpen, open, false});
}

bool Client::SetRoomVisible(bool visible) {
    if (state_ != ClientState::InRoom) return false;
    return SendMessage(UpdateRoomMsg{{}, kRoomFlagVisible, false, visible});
}

// The pointer leads into room_: it must not be kept past the player's leaving or the end of the
// session.
const Player* Client::FindPlayer(int32_t actor) const {
    if (!room_) return nullptr;
    auto it = room_->players.find(actor);
    return it == room_->players.end() ? nullptr : &it->second;
}

std::vector<const Player*> Client::Players() const {
    std::vector<const Player*> out;
    if (room_)
        for (const auto& [actor, p] : room_->players) out.push_back(&p);
    return out;
}

// ---------------------------------------------------------------- objects

const NetworkObject* Client::Instantiate(const std::string& path, glm::vec3 position,
                                         glm::quat rotation, uint8_t group,
                                         const ValueArray& data) {
    return InstantiateAs(false, path, position, rotation, group, data);
}

const NetworkObject* Client::InstantiateRoomObject(const std::string& path, glm::vec3 position,
                                                   glm::quat rotation, uint8_t group,
                                                   const ValueArray& data) {
    if (!IsMaster()) {
        Error("relay client: only the master client creates room objects");
        return nullptr;
    }
    return InstantiateAs(true, path, position, rotation, group, data);
}

// Adds the object and reports it at once, without waiting for the server. If the server refuses
// it, ObjectRejectedMsg takes it away again.
const NetworkObject* Client::InstantiateAs(bool roomObject, const std::string& path,
                                           glm::vec3 position, glm::quat rotation, uint8_t group,
                                           const ValueArray& data) {
    if (state_ != ClientState::InRoom) return nullptr;
    RoomData& r = *room_;
    // Counts by creator, so room objects made by this client use up its allowance too. A limit of
    // zero is not applied.
    size_t mine = 0;
    for (const auto& [id, o] : r.objects)
        if (o.creator == r.localActor) ++mine;
    if ((limits_.maxObjectsPerClient && mine >= limits_.maxObjectsPerClient) ||
        (limits_.maxObjectsPerRoom && r.objects.size() >= limits_.maxObjectsPerRoom)) {
        Error("relay client: instantiate refused: object limit reached");
        return nullptr;
    }
    // The lowest free id of the right range.
    int32_t base = roomObject ? 0 : r.localActor * kViewsPerActor;
    int32_t viewId = 0;
    // Tries offsets from 1 upwards: with base + 1 and base + 2 taken, the id is base + 3. An id
    // freed by a destroy is therefore used again.
    for (int32_t k = 1; k <= kMaxRoomViewId; ++k) {
        if (!r.objects.count(base + k)) {
            viewId = base + k;
            break;
        }
    }
    // The loop is bounded by the room range, so a player object's id is also checked against the
    // actor's own range.
    if (viewId == 0 || (!roomObject && !IsPlayerViewIdOf(viewId, r.localActor))) {
        Error("relay client: instantiate refused: no free view id");
        return nullptr;
    }
    ObjectSpawn spawn{viewId, path, position, rotation, group, data, roomObject};
    // Sent before anything is stored, so a failed send leaves no object that other clients never
    // hear of.
    if (!SendMessage(InstantiateMsg{spawn})) return nullptr;
    NetworkObject o;
    o.viewId = viewId;
    o.path = path;
    o.position = position;
    o.rotation = rotation;
    o.group = group;
    o.data = data;
    o.creator = r.localActor;
    o.owner = roomObject ? 0 : r.localActor;
    o.roomObject = roomObject;
    const NetworkObject& added = AddObject(std::move(o));
    Emit([&](ClientListener& l) { l.OnObjectCreated(added); });
    // Looked up again because a handler of OnObjectCreated may have destroyed the object; the
    // result is then null.
    return FindObject(viewId);
}

// Open to the owner and, for room objects, to the master as well. The object goes here at once
// instead of waiting for the server's word.
bool Client::Destroy(int32_t viewId) {
    if (state_ != ClientState::InRoom) return false;
    const NetworkObject* o = FindObject(viewId);
    if (!o) return false;  // gone already: nothing to do
    bool allowed = o->owner == room_->localActor || (o->roomObject && IsMaster());
    if (!allowed) {
        Error("relay client: destroy refused: view " + std::to_string(viewId) + " is not ours");
        return false;
    }
    // o points into the map and is dangling after this call.
    RemoveObject(viewId);
    SendMessage(DestroyMsg{viewId});
    return true;
}

const NetworkObject* Client::FindObject(int32_t viewId) const {
    if (!room_) return nullptr;
    auto it = room_->objects.find(viewId);
    return it == room_->objects.end() ? nullptr : &it->second;
}

// Sorted by sequence number, the order in which this client added the objects; HandlePlayerLeft
// depends on it. The pointers lead into room_ and do not outlive their objects.
std::vector<const NetworkObject*> Client::Objects() const {
    std::vector<const NetworkObject*> out;
    if (!room_) return out;
    for (const auto& [id, o] : room_->objects) out.push_back(&o);
    std::sort(out.begin(), out.end(), [&](const NetworkObject* a, const NetworkObject* b) {
        return room_->objectSeq.at(a->viewId) < room_->objectSeq.at(b->viewId);
    });
    return out;
}

// Only room objects can change hands this way. The owner stays as it is until OwnerChangedMsg
// arrives.
bool Client::RequestOwnership(int32_t viewId) {
    if (state_ != ClientState::InRoom) return false;
    const NetworkObject* o = FindObject(viewId);
    if (!o || !o->roomObject) return false;
    return SendMessage(RequestOwnershipMsg{viewId});
}

// The owner controls its object. With no owner, or one no longer in the room, the master does, so
// a room object is not left without a controller.
bool Client::IsControlledHere(int32_t viewId) const {
    const NetworkObject* o = FindObject(viewId);
    if (!o) return false;
    if (o->owner == room_->localActor) return true;
    bool ownerPresent = o->owner != 0 && room_->players.count(o->owner);
    return !ownerPresent && IsMaster();
}

// ---------------------------------------------------------------- calls

bool Client::Rpc(int32_t viewId, const std::string& method, RpcTarget target,
                 const ValueArray& args) {
    if (state_ != ClientState::InRoom || !FindObject(viewId)) return false;
    // local runs the handlers here, remote sends the message. A call to the master made by the
    // master itself sets only local and never reaches the wire.
    bool local = false, remote = false;
    switch (target.kind) {
        case TargetKind::All:
            local = remote = true;
            break;
        case TargetKind::Others:
            remote = true;
            break;
        case TargetKind::Master:
            local = IsMaster();
            remote = !local;
            break;
        case TargetKind::Player:
            local = target.actor == room_->localActor;
            remote = !local;
            if (remote && !FindPlayer(target.actor)) return false;
            break;
    }
    // Send first: a call made by the local handler then follows this one on
    // the wire too.
    if (remote && !SendMessage(RpcMsg{viewId, method, target.kind, target.actor, args}))
        return false;
    // A call that stays here is held to the same encoding limits, so it does not work for the
    // master and then fail for another client.
    if (!remote && !EncodableMessage(RpcMsg{viewId, method, target.kind, target.actor, args})) {
        Error("relay client: call not made: over the protocol's limits");
        return false;
    }
    if (local) DeliverLocalRpc(viewId, method, args);
    return true;
}

// Runs the handlers before Rpc returns, with the local actor as sender, in the same form as a call
// delivered by the server.
void Client::DeliverLocalRpc(int32_t viewId, const std::string& method, const ValueArray& args) {
    RpcCall call{viewId, method, args, room_->localActor, IsMaster()};
    Emit([&](ClientListener& l) { l.OnRpc(call); });
}

// Refused unless this client controls the object, so that two clients do not both stream the same
// one.
bool Client::SendStream(int32_t viewId, const ValueArray& payload) {
    if (state_ != ClientState::InRoom || !IsControlledHere(viewId)) return false;
    return SendMessage(StreamMsg{viewId, payload}, Channel::Unreliable);
}

// ---------------------------------------------------------------- time

void Client::TimeSample(uint32_t clientEcho, uint32_t serverMs, uint64_t now) {
    // Estimates the server clock from one echo, taking the answer to have been stamped halfway
    // through the round trip. Sent at 1000, answered with 5000, received at 1100: rtt is 100 and
    // offset 5000 + 50 - 1100 = 3950.
    uint32_t now32 = static_cast<uint32_t>(now);
    uint32_t rtt = now32 - clientEcho;
    // An echo ahead of our clock is caught too, as the unsigned difference wraps to a huge value.
    if (rtt > 60000) return;  // not an answer to anything we sent recently
    uint32_t offset = serverMs + rtt / 2 - now32;
    samples_.push_back({rtt, offset});
    if (samples_.size() > 8) samples_.pop_front();
    // Of the last eight samples the one with the shortest round trip sets the offset, as it leaves
    // least room for uneven delay. rtt_ is simply the latest.
    const TimeSampleData* best = &samples_.front();
    for (const auto& s : samples_)
        if (s.rtt < best->rtt) best = &s;
    offset_ = best->offset;
    rtt_ = rtt;
}

// With offset 3950, a local time of 1200 gives 5150. The value wraps after about 49.7 days, so
// compare two timestamps by their unsigned difference, not by size.
uint32_t Client::ServerTimestampMs() const {
    // Unsigned arithmetic wraps exactly like the server's 32-bit counter.
    return static_cast<uint32_t>(clock_()) + offset_;
}

}  // namespace relay
