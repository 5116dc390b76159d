/*
 * Runs the relay session: connecting, getting into a room and handing the relay's events to the
 * match. A join stores its callback and either goes out at once or starts a connection; the events
 * then lead from OnConnected to OnLobbyJoined, which repeats the stored request when _start is
 * set. Success and failure come back through InvokeJoin. State is split between the manager's own
 * members and the NetworkLink, and Initialize has to run before the first request, since the
 * client needs the manager as its listener.
 */
#include "match/network_manager.h"

#include <map>

#include "match/matchmaking_rules.h"
#include "match/network_link.h"
#include "match/network_view.h"
#include "match/play_manager.h"
#include "match/profile_reads.h"
#include "match/relay_events.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/relay/enet_client_transport.h"
#include "platform/services/service_endpoints.h"

NetworkLink& NetworkLink::Get() {
    return engine::Engine::Current().State<NetworkLink>();
}

namespace {

NetworkLink& L() {
    return NetworkLink::Get();
}

}  // namespace

void NetworkManager::Initialize() {
    NetworkLink& link = L();
    // The hook ids double as flags, so a repeated Initialize does not run Service or SendStreams
    // twice a frame.
    if (link.serviceHook == 0)
        link.serviceHook =
            engine::Engine::Current().AddHook(engine::FramePhase::Input, &NetworkManager::Service);
    if (link.streamHook == 0)
        // After LateUpdate: what is streamed is this frame's final state.
        link.streamHook = engine::Engine::Current().AddHook(engine::FramePhase::Render,
                                                            &NetworkManager::SendStreams);
    if (_instance) return;
    NetworkManager* manager = engine::FindObjectOfType<NetworkManager>();
    if (!manager) {
        engine::GameObject* holder = engine::GameObject::Create("NetworkManager");
        // The manager has to outlive scene changes, because its OnDestroy disconnects the relay.
        engine::DontDestroyOnLoad(holder);
        manager = holder->AddComponent<NetworkManager>();
    }
    _instance = manager;
    // Covers a client that already exists when the manager is set; one made later gets its
    // listener in EnsureClient.
    if (link.client) link.client->AddListener(manager);
}

NetworkManager* NetworkManager::Instance() {
    return _instance.value().get();
}

void NetworkManager::OnDestroy() {
    NetworkLink& link = L();
    if (!link.client) return;
    // The application is going: leave the relay politely.
    link.client->Disconnect();
    // The client stays in the link after this object is gone, so it must not keep a pointer to it.
    link.client->RemoveListener(this);
}

relay::ClientSettings NetworkManager::ClientSettings() {
    relay::ClientSettings s;
    s.gameVersion = VERSION;
    s.resendLimit = RESEND_LIMIT;
    s.backgroundTimeoutMs = BACKGROUND_TIMEOUT_MS;
    s.logErrorsOnly = true;
    return s;
}

// Makes the client on first use. The transport factory and the clock are read only here, so
// setting either one later does not affect a client that already exists. Returns null, with an
// error logged, while there is no manager.
relay::Client* NetworkManager::EnsureClient() {
    NetworkLink& link = L();
    if (link.client) return link.client.get();
    NetworkManager* self = Instance();
    if (!self) {
        engine::Log::Error("NetworkManager used before Initialize");
        return nullptr;
    }
    relay::ClientSettings settings = ClientSettings();
    std::unique_ptr<relay::ClientTransport> transport = link.transportFactory
                                                            ? link.transportFactory(settings)
                                                            : relay::MakeEnetTransport(settings);
    link.client = std::make_unique<relay::Client>(
        settings, std::move(transport),
        link.clock ? link.clock : relay::Client::Clock(relay::Client::SteadyMs));
    link.client->AddListener(self);
    return link.client.get();
}

relay::Client* NetworkManager::GetClient() {
    return L().client.get();
}

void NetworkManager::Service() {
    if (relay::Client* c = GetClient()) c->Service();
}

void NetworkManager::SetCredentialsProvider(CredentialsProvider provider) {
    L().credentials = std::move(provider);
}

void NetworkManager::SetTransportFactory(TransportFactory factory) {
    L().transportFactory = std::move(factory);
}

void NetworkManager::SetClock(relay::Client::Clock clock) {
    L().clock = std::move(clock);
}

// ---------------------------------------------------------------- connection

bool NetworkManager::Connect(bool start) {
    // True means the attempt was accepted, not that the link is up. The outcome follows through
    // the relay events or, with a ticket source, through ConnectWithTicket.
    relay::Client* c = EnsureClient();
    if (!c) return false;
    SetPlayerProperties();
    const std::optional<relay::Endpoint>& where = services::ServiceEndpoints::Get().relay;
    if (!where) {
        engine::Log::Error("no relay to connect to");
        return false;
    }
    NetworkLink& link = L();
    if (link.ticketSource) {
        // While a ticket is being fetched the client itself is still Disconnected, so its state
        // alone would let a second connect through; the flag closes that gap.
        if (link.awaitingTicket || c->State() != relay::ClientState::Disconnected) return false;
        // The flag, _start and the attempt number are set before the source is called, because it
        // may answer inside the call and ConnectWithTicket reads all three.
        link.awaitingTicket = true;
        _start = start;
        // The lambda keeps its own copy of the number. If attempt 4 is waiting and Disconnect
        // raises the counter to 5, the ticket for 4 is dropped when it arrives.
        const uint64_t attempt = ++link.connectAttempt;
        link.ticketSource([attempt](const std::optional<RelayCredentials>& ticket) {
            ConnectWithTicket(attempt, ticket);
        });
        return true;
    }
    // Without a ticket source the credentials are asked for on the spot; no provider, or an empty
    // answer, leads to a connect without a user id.
    std::optional<RelayCredentials> who;
    if (L().credentials) who = L().credentials();
    bool accepted = who ? c->Connect(where->host, where->port, who->userId, who->ticket)
                        : c->Connect(where->host, where->port);
    // A refused request (one is already under way) must not change what that
    // connection does at the lobby: its caller was told of the refusal.
    if (accepted) _start = start;
    return accepted;
}

void NetworkManager::ConnectWithTicket(uint64_t attempt,
                                       const std::optional<RelayCredentials>& ticket) {
    NetworkLink& link = L();
    // A disconnect or a newer connect since: this ticket is not wanted.
    if (attempt != link.connectAttempt || !link.awaitingTicket) return;
    link.awaitingTicket = false;
    relay::Client* c = GetClient();
    const std::optional<relay::Endpoint>& where = services::ServiceEndpoints::Get().relay;
    if (!ticket) engine::Log::Error("no relay ticket: not connected");
    if (ticket && c && where &&
        c->Connect(where->host, where->port, ticket->userId, ticket->ticket))
        return;
    // Connect has already answered true, so a waiting join has to hear of the failure here,
    // whether the ticket, the endpoint or the connect itself was missing or refused.
    if (_start) InvokeJoin(false, -1);
}

void NetworkManager::SetTicketSource(TicketSource source) {
    L().ticketSource = std::move(source);
}

void NetworkManager::Disconnect() {
    NetworkLink& link = L();
    // Done even without a client: clearing the flag lets a new ticket request start, and raising
    // the number makes the old ticket stale.
    link.awaitingTicket = false;
    ++link.connectAttempt;
    relay::Client* c = GetClient();
    if (!c) return;
    // A retry left waiting would run after the disconnect, find no connection and open a new one.
    CancelJoinRetry();
    // Nothing held for the room matters any more, and the end of the session
    // itself waits in the queue: a held queue would never finish it.
    c->SetDispatchPaused(false);
    c->Disconnect();
}

bool NetworkManager::IsConnected() {
    relay::Client* c = GetClient();
    return c && c->IsConnected();
}

// ---------------------------------------------------------------- rooms

void NetworkManager::InvokeJoin(bool joined, int code) {
    // A copy: the handler may set a new callback while it runs.
    OnJoinRoomCallback cb = _joinRoomCallback;
    // `code` is a relay error only for a full or missing room; the other outcomes, success
    // included, pass -1.
    cb(joined, code);
}

// Random join. Grade, retry count and callback are stored first because, without a connection, the
// call ends after Connect and OnLobbyJoined calls it again with the stored values.
void NetworkManager::JoinRoom(int roomGrade, int retry, OnJoinRoomCallback callback) {
    SetPlayerProperties();
    ResetCustomProperty();
    engine::Log::Debugf("join start : retry {}", retry);
    CancelJoinRetry();
    _joinRetryCount = retry;
    _connectRoomGrade = roomGrade;
    _joinRoomCallback = std::move(callback);
    // A leftover name takes precedence in OnLobbyJoined and would turn this into a named join.
    L().pendingRoomName.reset();
    if (!IsConnected()) {
        if (!Connect(true)) InvokeJoin(false, -1);
        return;
    }
    const PLAY_MODE mode = PlayManager::GetMode();
    const PLAY_TYPE type = PlayManager::GetPlayType();
    _customProperty = MatchmakingRules::JoinFilter(mode, type, _connectRoomGrade);
    uint8_t expected = MatchmakingRules::ExpectedRoomSize(mode, type, _connectRoomGrade);
    // True only means the request went out. Finding no room comes back as OnJoinRandomFailed,
    // which retries or creates one.
    if (!GetClient()->JoinRandomRoom(_customProperty, expected)) InvokeJoin(false, -1);
}

void NetworkManager::JoinRoom(const std::string& name, OnJoinRoomCallback callback) {
    SetPlayerProperties();
    CancelJoinRetry();
    _joinRoomCallback = std::move(callback);
    if (!IsConnected()) {
        // Kept for OnLobbyJoined, which passes it back to this method once the lobby is reached. A
        // refused connect takes it back, so a later lobby entry does not act on it.
        L().pendingRoomName = name;
        if (!Connect(true)) {
            L().pendingRoomName.reset();
            InvokeJoin(false, -1);
        }
        return;
    }
    L().pendingRoomName.reset();
    if (!GetClient()->JoinRoom(name)) InvokeJoin(false, -1);
}

void NetworkManager::ReJoinRoom(const std::string& room, OnJoinRoomCallback callback) {
    SetPlayerProperties();
    CancelJoinRetry();
    _joinRoomCallback = std::move(callback);
    // Marks the request for OnLobbyJoined, which has to tell a rejoin from a random join after
    // reconnecting.
    PlayManager::SetRejoin(true);
    L().pendingRoomName.reset();
    if (IsConnected()) {
        if (!GetClient()->JoinRoom(room)) InvokeJoin(false, -1);
        return;
    }
    // `room` is not kept on this path: OnLobbyJoined takes the name from PlayManager::GetRoomName,
    // so the caller's room has to be that one.
    if (!Connect(true)) InvokeJoin(false, -1);
}

// Unlike the joins, this starts no connection; a request that cannot go out is reported to the
// callback at once.
void NetworkManager::CreateRoom(bool forFriends, OnJoinRoomCallback callback) {
    engine::Log::Debug("Create Room!");
    CancelJoinRetry();
    ResetCustomProperty();
    SetPlayerProperties();
    _joinRoomCallback = std::move(callback);
    CreateRoomRequest(forFriends);
}

void NetworkManager::CreateRoomRequest(bool forFriends) {
    // The grade is the one stored by the latest random join, since CreateRoom takes none.
    _customProperty = MatchmakingRules::CreationProperties(
        PlayManager::GetMode(), PlayManager::GetPlayType(), _connectRoomGrade, forFriends);
    relay::RoomOptions options;
    options.maxPlayers = GetMaxPlayer();
    options.properties = _customProperty;
    // A random join can filter on listed keys only, so every key JoinFilter uses has to be among
    // these.
    for (std::string_view key : kLobbyKeys) options.lobbyKeys.emplace_back(key);
    options.emptyRoomTtlMs = MatchmakingRules::EMPTY_ROOM_TTL_MS;
    relay::Client* c = GetClient();
    if (!c || !c->CreateRoom(options)) InvokeJoin(false, -1);
}

const char* NetworkManager::JoinFailedMessage(int errorCode) {
    if (errorCode == relay::code::kRoomFull) return "net_join_failed_full_room";
    if (errorCode == relay::code::kRoomMissing) return "net_join_failed_not_exist";
    return "net_join_failed";
}

engine::Sequence NetworkManager::RetryJoin(int retry) {
    co_await engine::WaitSeconds(JOIN_RETRY_DELAY);
    // JoinRoom calls CancelJoinRetry, which with the handle still set would stop the very sequence
    // it is called from.
    L().joinRetry = {};  // running now: nothing left to cancel
    JoinRoom(_connectRoomGrade, retry, _joinRoomCallback);
}

void NetworkManager::CancelJoinRetry() {
    NetworkLink& link = L();
    if (!link.joinRetry) return;
    if (NetworkManager* self = Instance()) self->StopSequence(link.joinRetry);
    link.joinRetry = {};
}

const relay::RoomState* NetworkManager::GetRoom() {
    relay::Client* c = GetClient();
    // Outside the InRoom state callers get null, even if the client still holds a room; InRoom and
    // the property lookups rest on this.
    return c && c->State() == relay::ClientState::InRoom ? c->CurrentRoom() : nullptr;
}

bool NetworkManager::InRoom() {
    return GetRoom() != nullptr;
}

uint8_t NetworkManager::GetMaxPlayer() {
    return MatchmakingRules::RoomSize(PlayManager::GetMode(), _connectRoomGrade);
}

bool NetworkManager::IsMasterClient() {
    relay::Client* c = GetClient();
    return c && c->State() == relay::ClientState::InRoom && c->IsMaster();
}

// Outside a room this answers with the number saved by RememberPlayers, or 0 before the first
// join.
int32_t NetworkManager::GetLocalActor() {
    relay::Client* c = GetClient();
    if (c && c->State() == relay::ClientState::InRoom) return c->LocalActor();
    return L().lastLocalActor;
}

int NetworkManager::GetPlayerCount() {
    relay::Client* c = GetClient();
    return InRoom() ? static_cast<int>(c->Players().size()) : 0;
}

// Still answers for players who have left, as OnPlayerLeft does not erase their entry; an unknown
// actor gives an empty string.
std::string NetworkManager::GetUserIdOf(int32_t actor) {
    auto it = L().userIds.find(actor);
    return it == L().userIds.end() ? std::string() : it->second;
}

void NetworkManager::RememberPlayers() {
    relay::Client* c = GetClient();
    const relay::RoomState* room = GetRoom();
    if (!room) return;
    NetworkLink& link = L();
    // Actor numbers mean something only within one room, so another room's name empties the map.
    // Rejoining the same room keeps the ids of players who left before.
    if (link.userIdsRoom != room->name) {
        link.userIds.clear();
        link.userIdsRoom = room->name;
    }
    for (const relay::Player* p : c->Players()) link.userIds[p->actor] = p->userId;
    link.lastLocalActor = c->LocalActor();
}

// ---------------------------------------------------------------- properties

void NetworkManager::ResetCustomProperty() {
    _customProperty->clear();
}

void NetworkManager::AddCustomProperty(PROPERTY_TYPE type, CONNECT_TYPE connect) {
    MatchmakingRules::AddProperty(_customProperty, type, connect, PlayManager::GetMode(),
                                  PlayManager::GetPlayType(), _connectRoomGrade);
}

std::string NetworkManager::CreateAbilityProperty() {
    return MatchmakingRules::AbilityText(&ProfileReads::AbilityLevel);
}

void NetworkManager::SetPlayerProperties() {
    // Creates the client if there is none, so nickname and player table are in place before the
    // first connect.
    relay::Client* c = EnsureClient();
    if (!c) return;
    c->SetNickname(ProfileReads::Nickname());
    relay::Properties table;
    table[PlayerProperties::SKIN] = relay::Value(std::to_string(ProfileReads::MountedSkinId()));
    table[PlayerProperties::ABILITY] = relay::Value(CreateAbilityProperty());
    table[PlayerProperties::ZOMBIE] =
        relay::Value(static_cast<int32_t>(PlayManager::GetPlayType()));
    c->SetLocalPlayerProperties(table);
}

bool NetworkManager::HasCustomProperties(const std::string& name) {
    const relay::RoomState* room = GetRoom();
    return room && room->properties.count(name) > 0;
}

bool NetworkManager::CheckCustomProperties(const std::string& name) {
    const relay::RoomState* room = GetRoom();
    if (!room) return false;
    auto it = room->properties.find(name);
    // A value of another type counts as false instead of being converted. HasCustomProperties
    // tells a missing key from a false one.
    return it != room->properties.end() && it->second.IsBool() && it->second.AsBool();
}

bool NetworkManager::SetRoomProperties(const relay::Properties& delta) {
    relay::Client* c = GetClient();
    return c && c->SetRoomProperties(delta);
}

// ---------------------------------------------------------------- room clock

void NetworkManager::UpdateRoomTime(float t) {
    // In TEAM_POINT a client that is not the master never counts itself up to 560. The step is
    // dropped whole, not shortened: at 559.9 a step of 0.2 leaves 559.9.
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && !IsMasterClient() &&
        _roomTime + t >= 560.0f)
        return;
    _roomTime += t;
}

// ---------------------------------------------------------------- queue

void NetworkManager::SetMessageQueueRunning(bool running) {
    if (relay::Client* c = GetClient()) c->SetDispatchPaused(!running);
}

bool NetworkManager::IsMessageQueueRunning() {
    relay::Client* c = GetClient();
    // Without a client nothing is being held back, which counts as running.
    return !c || !c->IsDispatchPaused();
}

// ---------------------------------------------------------------- slots

void NetworkManager::SetPlayerConnectedCallback(OnPlayerConnectedback cb) {
    // Each slot holds one callback, so setting it replaces the previous listener.
    _playerConnectedCallback = std::move(cb);
}
void NetworkManager::ClearPlayerConnectedCallback() {
    *_playerConnectedCallback = {};
}
void NetworkManager::SetPlayerDisconnectedCallback(OnPlayerDisconnectedback cb) {
    _playerDisconnectedCallback = std::move(cb);
}
void NetworkManager::ClearPlayerDisconnectedCallback() {
    *_playerDisconnectedCallback = {};
}
void NetworkManager::SetMasterClientSwitchedCallback(OnMasterClientSwitchedback cb) {
    _masterclientSwitchedCallback = std::move(cb);
}
void NetworkManager::ClearMasterClientSwitchedCallback() {
    *_masterclientSwitchedCallback = {};
}
void NetworkManager::SetRelayDisconnectCallback(OnRelayDisconnecttCallback cb) {
    _relaydisconnectCallback = std::move(cb);
}
void NetworkManager::ClearRelayDisconnectCallback() {
    *_relaydisconnectCallback = {};
}
void NetworkManager::SetConnectedMasterCallback(OnConnectedMasterCallback cb) {
    _connectedMasterCallback = std::move(cb);
}
void NetworkManager::ClearConnectedMasterCallback() {
    *_connectedMasterCallback = {};
}
void NetworkManager::SetJoinLobbyCallback(OnJoinLobbyCallback cb) {
    _joinLobbyCallback = std::move(cb);
}
void NetworkManager::ClearJoinLobbyCallback() {
    *_joinLobbyCallback = {};
}
void NetworkManager::SetFriendListUpdatedCallback(OwnedCallback<> cb) {
    // This slot has no Clear counterpart; an empty callback put in its place does that job.
    L().friendListUpdated = std::move(cb);
}

// ---------------------------------------------------------------- relay events

void NetworkManager::OnConnected() {
    engine::Log::Debug("connected master");
    OnConnectedMasterCallback cb = _connectedMasterCallback;
    cb();
    // Requested after the callback has returned. The lobby has to be entered for a waiting join to
    // go on.
    GetClient()->JoinLobby();
}

void NetworkManager::OnLobbyJoined() {
    // The relay has one lobby, the default one.
    engine::Log::Debug("join lobby  default : True");
    OnJoinLobbyCallback cb = _joinLobbyCallback;
    cb();
    // A connection made with Connect(false) stops here and stays in the lobby.
    if (!_start) return;
    // Has to be a copy: JoinRoom takes the name by reference and resets pendingRoomName before
    // using it. The order also matters: a stored name goes before a rejoin, and a rejoin before a
    // random join.
    if (std::optional<std::string> name = L().pendingRoomName) {
        JoinRoom(*name, _joinRoomCallback);
    } else if (PlayManager::GetRejoin()) {
        ReJoinRoom(PlayManager::GetRoomName(), _joinRoomCallback);
    } else {
        JoinRoom(_connectRoomGrade, _joinRetryCount, _joinRoomCallback);
    }
}

void NetworkManager::OnJoinRandomFailed(int) {
    engine::Log::Debug("No empty room");
    // With a count of 2, the first two misses each wait JOIN_RETRY_DELAY and try again with 1,
    // then 0; the third miss creates an open room.
    if (_joinRetryCount < 1) {
        CreateRoom(false, _joinRoomCallback);
        return;
    }
    engine::Log::Debug("retry Room!");
    L().joinRetry = StartSequence(RetryJoin(_joinRetryCount - 1));
}

void NetworkManager::OnJoinRoomFailed(int code) {
    // A full or missing room ends the session after the handler got the code. Other errors reach
    // it as -1 and leave the connection up.
    if (code == relay::code::kRoomMissing || code == relay::code::kRoomFull) {
        InvokeJoin(false, code);
        Disconnect();  // which also restarts the queue
        return;
    }
    InvokeJoin(false, -1);
}

void NetworkManager::OnCreateRoomFailed(int) {
    InvokeJoin(false, -1);
}

void NetworkManager::OnRoomCreated() {
    // Only a room that exists makes this client its creator.
    _isCreate = true;
}

void NetworkManager::OnRoomJoined() {
    // Entries left from an earlier room would otherwise stand in for the views of this one.
    L().views.clear();
    // Comes before the callback so that GetUserIdOf and GetLocalActor already answer for the new
    // room inside it.
    RememberPlayers();
    // Nothing of the room is handled until the scene that plays it resumes
    // the queue; with nobody left to hear of the join, no scene will.
    if (_joinRoomCallback) SetMessageQueueRunning(false);
    InvokeJoin(true, -1);
}

void NetworkManager::OnConnectFailed(relay::DisconnectCause cause) {
    engine::Log::Debugf("connect filed : {}", relay::CauseName(cause));
    // Only a connect made for a join, rejoin or creation has someone waiting
    // on the join slot; a lobby-only connect would wake a stale handler.
    if (_start) InvokeJoin(false, -1);
}

void NetworkManager::OnConnectionLost(relay::DisconnectCause cause) {
    // Only logs; the disconnect callback is called from OnDisconnected.
    engine::Log::Errorf("OnConnectionFail:{}", relay::CauseName(cause));
}

void NetworkManager::OnDisconnected() {
    // The slot is called first and RelayEvents after it, an order the player and master events
    // below keep as well.
    OnRelayDisconnecttCallback cb = _relaydisconnectCallback;
    cb();
    RelayEvents::Disconnected();
    engine::Log::Debug("disconnected from the relay");
}

void NetworkManager::OnPlayerEntered(const relay::Player& player) {
    // Stored first, so a handler can already look up the newcomer's user id.
    L().userIds[player.actor] = player.userId;
    OnPlayerConnectedback cb = _playerConnectedCallback;
    cb(player);
    RelayEvents::PlayerEntered(player);
}

void NetworkManager::OnPlayerLeft(const relay::Player& player) {
    OnPlayerDisconnectedback cb = _playerDisconnectedCallback;
    cb(player);
    RelayEvents::PlayerLeft(player);
}

void NetworkManager::OnMasterSwitched(const relay::Player& newMaster) {
    OnMasterClientSwitchedback cb = _masterclientSwitchedCallback;
    cb(newMaster);
    RelayEvents::MasterSwitched(newMaster);
}

void NetworkManager::OnLeftRoom() {
    // References into the room are dropped here, while user ids and the last actor number stay for
    // questions asked after leaving.
    _masterRelayView = nullptr;
    L().views.clear();
}

void NetworkManager::OnFriendListUpdated(const std::vector<relay::FriendInfo>&) {
    // The list itself is not passed on; the callback only learns that it changed.
    OwnedCallback<> cb = L().friendListUpdated;
    cb();
}
