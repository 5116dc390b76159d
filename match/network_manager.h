#pragma once
// The game's one link to the match relay. It sets up the relay client,
// connects (with the backend's relay ticket when one is offered, as a guest
// otherwise), joins the lobby, finds a room by random join with retries or
// creates one, joins rooms by name (a friend's room, or the same room again
// after a lost connection), and turns the relay's events into calls of
// single-slot callbacks that the lobby and the play scene set. It also keeps
// the room clock, the local player's network view through which match-wide
// calls go, and builds the game objects of the room's network objects.
//
// One holder object "NetworkManager" kept across scenes; all state is static.
// The relay client is polled once per frame, at the start of the frame.
//
// Unlike a bare relay client, a successful join pauses the message queue
// itself (the scene that loads next resumes it) and a failed one never does.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "match/match_protocol.h"
#include "match/owned_callback.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/relay/client.h"
#include "platform/relay/client_listener.h"

class MatchCharacter;
class NetworkView;

// (joined, error code): -1, or for a failed named join the relay's 32765
// (room full) or 32758 (no such room).
using OnJoinRoomCallback = OwnedCallback<bool, int>;
using OnPlayerConnectedback = OwnedCallback<const relay::Player&>;
using OnPlayerDisconnectedback = OwnedCallback<const relay::Player&>;
using OnMasterClientSwitchedback = OwnedCallback<const relay::Player&>;
using OnRelayDisconnecttCallback = OwnedCallback<>;
using OnConnectedMasterCallback = OwnedCallback<>;
using OnJoinLobbyCallback = OwnedCallback<>;

// Who this client is to the relay: the user id and ticket the backend
// issued for the logged-in account.
struct RelayCredentials {
    std::string userId;
    std::string ticket;
};

class NetworkManager : public engine::Behaviour, public relay::ClientListener {
public:
    static constexpr const char* VERSION = "20";
    static constexpr uint8_t MAX_PLAYER = 7;
    // Settings of the relay client.
    static constexpr uint32_t RESEND_LIMIT = 10;
    static constexpr uint32_t BACKGROUND_TIMEOUT_MS = 3000;
    // Random-join retries are this far apart.
    static constexpr float JOIN_RETRY_DELAY = 3.0f;

    static void Initialize();

    // ---- connection ----
    // Writes the player table and asks the relay to connect; whether it was
    // accepted. Only an accepted request stores `start` (join a room once
    // the lobby is reached). A failed connect answers the join callback
    // only when it was made with `start`. With a ticket source the request
    // is accepted while no connection is under way, and the connect itself
    // waits for the ticket.
    static bool Connect(bool start);
    static void Disconnect();
    static bool IsConnected();

    // ---- rooms ----
    // Random join with `retry` retries 3 s apart, then a new room. A retry
    // still waiting is dropped by any later join, rejoin, creation or Disconnect.
    static void JoinRoom(int roomGrade, int retry, OnJoinRoomCallback callback);
    // A room by name; asked while disconnected it connects and joins that
    // name once the lobby is reached.
    static void JoinRoom(const std::string& name, OnJoinRoomCallback callback);
    // The same room again after a lost connection.
    static void ReJoinRoom(const std::string& room, OnJoinRoomCallback callback);
    static void CreateRoom(bool forFriends, OnJoinRoomCallback callback);
    // The text id the lobby shows for a failed join's error code.
    static const char* JoinFailedMessage(int errorCode);
    // The current room, or null outside one.
    static const relay::RoomState* GetRoom();
    static bool InRoom();
    static int GetRoomGrade() { return _connectRoomGrade; }
    // The room size of the current mode and grade.
    static uint8_t GetMaxPlayer();
    static bool IsMasterClient();
    // This client's actor number in the room (the last room's after leaving).
    static int32_t GetLocalActor();
    // Players in the current room, this client included.
    static int GetPlayerCount();
    // The user id the relay published for an actor of this room, also after
    // it left; empty when unknown.
    static std::string GetUserIdOf(int32_t actor);

    // ---- properties ----
    static void ResetCustomProperty();
    static void AddCustomProperty(PROPERTY_TYPE type, CONNECT_TYPE connect);
    static const relay::Properties& GetCustomProperty() { return _customProperty; }
    // Nickname, credentials and the player table ("s", "a", "z").
    static void SetPlayerProperties();
    static std::string CreateAbilityProperty();
    static bool HasCustomProperties(const std::string& name);
    static bool CheckCustomProperties(const std::string& name);
    // Writes room properties (applied when the relay echoes them).
    static bool SetRoomProperties(const relay::Properties& delta);

    // ---- the local player's view and the send helpers ----
    static void SetMaster(NetworkView* view);
    static NetworkView* GetMaster();
    static void SendShot(const glm::vec3& pos, const glm::vec3& forward, float angle);
    static void SendShot(NetworkView* view, int ownerID, const glm::vec3& pos,
                         const glm::vec3& forward, float angle);
    static void SendHit(MatchCharacter* p, float damage, bool headShot, int ownerID, int weaponID);
    static void SendBombHit(MatchCharacter* p, float damage, float range, const glm::vec3& pos,
                            int ownerID, int weaponID);
    static void SendEmoticon(int emoticonId);
    static void SendEmoticon(NetworkView* view, int emoticonId);

    // ---- room clock ----
    static float GetRoomTime() { return _roomTime; }
    static void SetRoomTime(float t) { _roomTime = t; }
    // Adds t; a non-master of a two-team match stops short of the end.
    static void UpdateRoomTime(float t);

    // ---- flags ----
    static bool IsCreate() { return _isCreate; }
    static void SetIsCreate(bool on) { _isCreate = on; }
    static bool IsClose() { return _isClose; }
    static void SetIsClose(bool on) { _isClose = on; }

    // ---- message queue ----
    // Running: relay events are handled as they arrive. Paused: they wait.
    static void SetMessageQueueRunning(bool running);
    static bool IsMessageQueueRunning();

    // ---- state streams ----
    // States a second the controlling client sends of each streamed object.
    static constexpr float STREAM_RATE = 15.0f;

    // ---- server time ----
    // The relay's clock in milliseconds; it wraps at 2^32.
    static uint32_t GetServerTimestamp();
    // The same in seconds (0 .. 4294967.295).
    static double GetServerTime();
    // Seconds since a server time in seconds, across a wrap of the clock.
    static double ServerSecondsSince(double then);
    // The same from a given clock reading.
    static double ServerSecondsBetween(uint32_t nowMs, double then);

    // ---- network objects ----
    // This client's object (destroyed when it leaves), built here at once.
    static engine::GameObject* Instantiate(const std::string& path, const glm::vec3& position,
                                           const glm::quat& rotation, uint8_t group,
                                           const relay::ValueArray& data);
    // The master's room object, which outlives its creator.
    static engine::GameObject* InstantiateRoomObject(const std::string& path,
                                                     const glm::vec3& position,
                                                     const glm::quat& rotation, uint8_t group,
                                                     const relay::ValueArray& data);
    // Removes the view's object from the room (owner, or master for a room object).
    static bool Destroy(NetworkView* view);
    static NetworkView* FindView(int32_t viewId);

    // ---- callback slots ----
    static void SetPlayerConnectedCallback(OnPlayerConnectedback cb);
    static void ClearPlayerConnectedCallback();
    static void SetPlayerDisconnectedCallback(OnPlayerDisconnectedback cb);
    static void ClearPlayerDisconnectedCallback();
    static void SetMasterClientSwitchedCallback(OnMasterClientSwitchedback cb);
    static void ClearMasterClientSwitchedCallback();
    static void SetRelayDisconnectCallback(OnRelayDisconnecttCallback cb);
    static void ClearRelayDisconnectCallback();
    static void SetConnectedMasterCallback(OnConnectedMasterCallback cb);
    static void ClearConnectedMasterCallback();
    static void SetJoinLobbyCallback(OnJoinLobbyCallback cb);
    static void ClearJoinLobbyCallback();
    // The lobby's friend panel refresh, run when a friend lookup is answered.
    static void SetFriendListUpdatedCallback(OwnedCallback<> cb);

    // ---- set-up ----
    // Who this client is to the relay; unset or answering none: a guest.
    using CredentialsProvider = std::function<std::optional<RelayCredentials>()>;
    static void SetCredentialsProvider(CredentialsProvider provider);
    // The game's way: every connect first asks for a ticket and connects
    // with it once it comes (on a later frame). An answer of none connects
    // nothing: the connect fails as a refused one does. Set, it wins over
    // the provider above.
    using TicketAnswer = std::function<void(const std::optional<RelayCredentials>&)>;
    using TicketSource = std::function<void(TicketAnswer)>;
    static void SetTicketSource(TicketSource source);
    // How the client reaches the relay; unset: ENet to the endpoint the
    // program found. Tests give in-process links.
    using TransportFactory =
        std::function<std::unique_ptr<relay::ClientTransport>(const relay::ClientSettings&)>;
    static void SetTransportFactory(TransportFactory factory);
    // The monotonic milliseconds the relay client keeps its heartbeats,
    // silence limits and server time by; unset: the steady clock. Takes
    // effect for a relay client made after it (the first connect makes one).
    static void SetClock(relay::Client::Clock clock);
    // The relay client (null before the first connect).
    static relay::Client* GetClient();
    // The settings the client is made with.
    static relay::ClientSettings ClientSettings();

    // relay::ClientListener
    void OnConnected() override;
    void OnConnectFailed(relay::DisconnectCause cause) override;
    void OnConnectionLost(relay::DisconnectCause cause) override;
    void OnDisconnected() override;
    void OnLobbyJoined() override;
    void OnRoomCreated() override;
    void OnRoomJoined() override;
    void OnCreateRoomFailed(int code) override;
    void OnJoinRoomFailed(int code) override;
    void OnJoinRandomFailed(int code) override;
    void OnLeftRoom() override;
    void OnFriendListUpdated(const std::vector<relay::FriendInfo>& friends) override;
    void OnPlayerEntered(const relay::Player& player) override;
    void OnPlayerLeft(const relay::Player& player) override;
    void OnMasterSwitched(const relay::Player& newMaster) override;
    void OnObjectCreated(const relay::NetworkObject& object) override;
    void OnObjectDestroyed(const relay::NetworkObject& object) override;
    void OnOwnershipChanged(const relay::NetworkObject& object, int32_t previousOwner) override;
    void OnRpc(const relay::RpcCall& call) override;
    void OnStream(const relay::NetworkObject& object, const relay::ValueArray& payload,
                  int32_t sender) override;

    void OnDestroy() override;

private:
    static NetworkManager* Instance();
    static relay::Client* EnsureClient();
    static void Service();
    // Sends the due state of every streamed object this client controls.
    static void SendStreams();
    static void InvokeJoin(bool joined, int code);
    static void ConnectWithTicket(uint64_t attempt, const std::optional<RelayCredentials>& ticket);
    static void RememberPlayers();
    static void CreateRoomRequest(bool forFriends);
    engine::Sequence RetryJoin(int retry);
    // Drops a random-join retry still waiting: whatever was asked since wins.
    static void CancelJoinRetry();

    static inline engine::EngineLocal<engine::Ref<NetworkManager>> _instance;
    static inline engine::EngineLocal<engine::Ref<NetworkView>> _masterRelayView;
    static inline engine::EngineLocal<OnJoinRoomCallback> _joinRoomCallback;
    static inline engine::EngineLocal<OnPlayerConnectedback> _playerConnectedCallback;
    static inline engine::EngineLocal<OnPlayerDisconnectedback> _playerDisconnectedCallback;
    static inline engine::EngineLocal<OnMasterClientSwitchedback> _masterclientSwitchedCallback;
    static inline engine::EngineLocal<OnRelayDisconnecttCallback> _relaydisconnectCallback;
    static inline engine::EngineLocal<OnConnectedMasterCallback> _connectedMasterCallback;
    static inline engine::EngineLocal<OnJoinLobbyCallback> _joinLobbyCallback;
    static inline engine::EngineLocal<float> _roomTime{0.0f};
    static inline engine::EngineLocal<int> _connectRoomGrade{0};
    static inline engine::EngineLocal<bool> _start{false};
    static inline engine::EngineLocal<int> _joinRetryCount{0};
    static inline engine::EngineLocal<relay::Properties> _customProperty;
    static inline engine::EngineLocal<bool> _isCreate{false};
    static inline engine::EngineLocal<bool> _isClose{false};
};
