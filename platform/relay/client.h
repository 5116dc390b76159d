#pragma once
// The relay client: one connection to a relay server, polled once per frame
// with Service(). The core is socket-free; the transport (ENet, or in-process
// for tests) is injected. Single-threaded: call everything from one thread.
//
// Operations that need a state return false when the client is not in it
// (JoinLobby while not connected, Rpc outside a room ...) and do nothing else.
//
// Properties are changed by the server's echo, not locally: a write reaches
// this client's room/player state when the echo arrives, in the same order as
// on every other client. Owners change only on the server's broadcast too.

#include "platform/relay/client_listener.h"
#include "platform/relay/client_transport.h"
#include "platform/relay/client_types.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace relay {

class Client {
public:
    using Clock = std::function<uint64_t()>;  // monotonic milliseconds
    static uint64_t SteadyMs();

    Client(ClientSettings settings, std::unique_ptr<ClientTransport> transport,
           Clock clock = SteadyMs);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void AddListener(ClientListener* l);
    void RemoveListener(ClientListener* l);  // safe inside a callback

    // ---- connection ----
    // An empty user id connects as a guest (the server makes one up).
    bool Connect(const std::string& host, uint16_t port, const std::string& userId = "",
                 const std::string& ticket = "");
    void Disconnect();
    // Reads the transport, keeps the heartbeat, dispatches what is due.
    void Service();
    ClientState State() const { return state_; }
    bool IsConnected() const;  // welcomed and not disconnecting
    const std::string& UserId() const { return userId_; }
    const ClientSettings& settings() const { return settings_; }

    // ---- lobby and matchmaking ----
    bool JoinLobby();
    bool InLobby() const { return state_ == ClientState::InLobby; }
    const std::vector<RoomInfo>& RoomList() const { return roomList_; }
    void SetNickname(std::string nickname) { nickname_ = std::move(nickname); }
    const std::string& Nickname() const { return nickname_; }
    // Merged into the local player's table. Outside a room it is sent with the
    // next join; inside, it goes to the server and applies on the echo.
    bool SetLocalPlayerProperties(const Properties& delta);
    const Properties& LocalPlayerProperties() const { return localProps_; }
    bool JoinRandomRoom(const Properties& expected, uint8_t expectedMaxPlayers);
    bool CreateRoom(const RoomOptions& options);
    bool JoinRoom(const std::string& name);
    bool FindFriends(const std::vector<std::string>& userIds);
    const std::vector<FriendInfo>& Friends() const { return friends_; }

    // ---- room ----
    const RoomState* CurrentRoom() const { return room_ ? &room_->state : nullptr; }
    bool SetRoomProperties(const Properties& delta);
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    int32_t LocalActor() const { return room_ ? room_->localActor : 0; }
    int32_t MasterActor() const { return room_ ? room_->master : 0; }
    bool IsMaster() const { return room_ && room_->master == room_->localActor; }
    const Player* FindPlayer(int32_t actor) const;
    const Player* LocalPlayer() const { return FindPlayer(LocalActor()); }
    std::vector<const Player*> Players() const;  // by actor number

    // ---- network objects ----
    // Builds the local copy at once (OnObjectCreated fires inside) and returns
    // it; null when not in a room, out of view ids or over the server's limits.
    const NetworkObject* Instantiate(const std::string& path, glm::vec3 position,
                                     glm::quat rotation, uint8_t group, const ValueArray& data);
    // Master only: an object of the room, with no owner, that outlives its creator.
    const NetworkObject* InstantiateRoomObject(const std::string& path, glm::vec3 position,
                                               glm::quat rotation, uint8_t group,
                                               const ValueArray& data);
    // The owner, or the master for a room object. Local at once (OnObjectDestroyed
    // fires inside), then sent. Destroying what is gone already does nothing.
    bool Destroy(int32_t viewId);
    const NetworkObject* FindObject(int32_t viewId) const;
    std::vector<const NetworkObject*> Objects() const;  // in creation order
    // Room objects only; granted by the server in arrival order.
    bool RequestOwnership(int32_t viewId);
    // The owner is this client, or nobody present owns it and this client is master.
    bool IsControlledHere(int32_t viewId) const;

    // ---- calls and streams ----
    // A call that includes this client runs here inside Rpc(), even while paused.
    bool Rpc(int32_t viewId, const std::string& method, RpcTarget target, const ValueArray& args);
    // Only from the controlling client; unreliable, latest wins.
    bool SendStream(int32_t viewId, const ValueArray& payload);

    // ---- time ----
    // Server clock in milliseconds (wraps at 2^32) and in seconds.
    uint32_t ServerTimestampMs() const;
    double ServerTime() const { return ServerTimestampMs() / 1000.0; }
    uint32_t RoundTripMs() const { return rtt_; }

    // ---- dispatch ----
    // Paused: Service() keeps reading and heart-beating but holds every event,
    // in order, until resumed. Takes effect between two messages.
    void SetDispatchPaused(bool paused) { paused_ = paused; }
    bool IsDispatchPaused() const { return paused_; }
    size_t PendingEvents() const { return inbox_.size(); }

private:
    struct LinkEnded {
        DisconnectCause cause;
    };
    struct JoinTimedOut {};
    using Inbound = std::variant<ServerMessage, LinkEnded, JoinTimedOut>;
    enum class Link { Idle, Connecting, AwaitWelcome, Up, Closing };

    struct RoomData {
        RoomState state;
        int32_t localActor = 0;
        int32_t master = 0;
        std::map<int32_t, Player> players;
        std::map<int32_t, NetworkObject> objects;
        std::map<int32_t, uint64_t> objectSeq;  // view id -> local creation order
        uint64_t nextSeq = 1;
    };

    void Absorb(ClientTransport::Event& e, uint64_t now);
    void CheckTimers(uint64_t now);
    void EndLink(DisconnectCause cause);
    void Dispatch();
    void Handle(ServerMessage& m);
    void HandleLinkEnded(DisconnectCause cause);
    void HandleJoinTimedOut();
    void EmitJoinFailed(JoinOp op, int code);
    void HandlePlayerLeft(const PlayerLeftMsg& m);
    void HandleObjectCreated(ObjectCreatedMsg& m);
    void RemoveObject(int32_t viewId);  // fires OnObjectDestroyed
    NetworkObject& AddObject(NetworkObject o);
    void ResetSession();

    template <typename M>
    bool SendMessage(const M& m, Channel ch = Channel::Reliable);
    bool CanStartJoin() const;
    void StartJoin(JoinOp op);
    const NetworkObject* InstantiateAs(bool roomObject, const std::string& path, glm::vec3 position,
                                       glm::quat rotation, uint8_t group, const ValueArray& data);
    void TimeSample(uint32_t clientEcho, uint32_t serverMs, uint64_t now);
    void DeliverLocalRpc(int32_t viewId, const std::string& method, const ValueArray& args);
    void Debug(const std::string& line) const;
    void Error(const std::string& line) const;

    template <typename F>
    void Emit(F f);

    ClientSettings settings_;
    std::unique_ptr<ClientTransport> transport_;
    Clock clock_;
    std::vector<ClientListener*> listeners_;
    int emitDepth_ = 0;

    ClientState state_ = ClientState::Disconnected;
    ClientState stateBeforeJoin_ = ClientState::Connected;
    JoinOp joinOp_ = JoinOp::Join;
    uint64_t joinSince_ = 0;
    bool joinAnswered_ = false;  // the answer arrived, dispatched or not
    Link link_ = Link::Idle;
    uint64_t linkSince_ = 0;
    uint64_t lastHeard_ = 0;
    uint64_t lastPing_ = 0;
    bool userDisconnect_ = false;
    bool welcomed_ = false;  // dispatched welcome: the session counts as connected
    std::string requestedUser_;
    std::string ticket_;
    std::string userId_;
    std::string nickname_;
    Properties localProps_;
    AnnouncedLimits limits_;
    std::vector<RoomInfo> roomList_;
    std::vector<FriendInfo> friends_;
    std::optional<RoomData> room_;

    std::deque<Inbound> inbox_;
    bool paused_ = false;
    uint32_t badFromServer_ = 0;

    // Clock sync: the offset of the sample with the shortest round trip among
    // the recent ones.
    struct TimeSampleData {
        uint32_t rtt;
        uint32_t offset;
    };
    std::deque<TimeSampleData> samples_;
    uint32_t offset_ = 0;
    uint32_t rtt_ = 0;

    std::vector<ClientTransport::Event> events_;
    WireWriter writer_;
};

}  // namespace relay
