#pragma once
// The relay's messages, one per ENet packet: a type byte, then the fields in
// the order declared here. Encode() never fails for values that FitsWire();
// Decode*() returns nothing for anything malformed (unknown type, a length or
// count beyond what is left or beyond the limits, bytes left over).

#include "platform/relay/protocol.h"
#include "platform/relay/value.h"
#include "platform/relay/wire.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace relay {

enum class MessageType : uint8_t {
    // client -> server
    Hello = 0x01,
    JoinLobby = 0x02,
    CreateRoom = 0x03,
    JoinRoom = 0x04,
    JoinRandom = 0x05,
    UpdateRoom = 0x06,
    SetPlayerProps = 0x07,
    Instantiate = 0x08,
    Destroy = 0x09,
    RequestOwnership = 0x0A,
    Rpc = 0x0B,
    Stream = 0x0C,
    Ping = 0x0D,
    FindFriends = 0x0E,
    // server -> client
    Welcome = 0x81,
    LobbyJoined = 0x82,
    RoomList = 0x83,
    RoomJoined = 0x84,
    JoinFailed = 0x85,
    PlayerEntered = 0x86,
    PlayerLeft = 0x87,
    RoomUpdated = 0x88,
    PlayerPropsChanged = 0x89,
    ObjectCreated = 0x8A,
    ObjectRejected = 0x8B,
    ObjectDestroyed = 0x8C,
    OwnerChanged = 0x8D,
    RpcDelivery = 0x8E,
    StreamDelivery = 0x8F,
    Pong = 0x90,
    FriendList = 0x91,
};

// ---- shared pieces ----

struct RoomSetup {
    std::string name;        // empty: the server names the room
    uint8_t maxPlayers = 0;  // 0: the server's cap
    bool visible = true;
    bool open = true;
    Properties properties;
    std::vector<std::string> lobbyKeys;
    uint32_t emptyRoomTtlMs = 0;
    friend bool operator==(const RoomSetup&, const RoomSetup&) = default;
};

struct JoinAs {
    std::string nickname;
    Properties properties;
    friend bool operator==(const JoinAs&, const JoinAs&) = default;
};

struct PlayerInfo {
    int32_t actor = 0;
    std::string nickname;
    std::string userId;
    Properties properties;
    friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

struct ObjectSpawn {
    int32_t viewId = 0;
    std::string path;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    uint8_t group = 0;
    ValueArray data;
    bool roomObject = false;
    friend bool operator==(const ObjectSpawn&, const ObjectSpawn&) = default;
};

// Bits of RoomUpdate::flags / RoomUpdated::flags.
inline constexpr uint8_t kRoomFlagOpen = 1;
inline constexpr uint8_t kRoomFlagVisible = 2;

// ---- client -> server ----

struct HelloMsg {
    uint16_t protocol = kProtocolVersion;
    std::string appId;
    std::string gameVersion;
    std::string userId;  // empty: a guest
    std::string ticket;
    uint32_t clientTimeMs = 0;
    friend bool operator==(const HelloMsg&, const HelloMsg&) = default;
};
struct JoinLobbyMsg {
    friend bool operator==(const JoinLobbyMsg&, const JoinLobbyMsg&) = default;
};
struct CreateRoomMsg {
    RoomSetup setup;
    JoinAs player;
    friend bool operator==(const CreateRoomMsg&, const CreateRoomMsg&) = default;
};
struct JoinRoomMsg {
    std::string name;
    JoinAs player;
    friend bool operator==(const JoinRoomMsg&, const JoinRoomMsg&) = default;
};
struct JoinRandomMsg {
    Properties expected;
    uint8_t expectedMaxPlayers = 0;
    JoinAs player;
    friend bool operator==(const JoinRandomMsg&, const JoinRandomMsg&) = default;
};
struct UpdateRoomMsg {
    Properties delta;
    uint8_t flags = 0;  // which of open/visible are set
    bool open = false;
    bool visible = false;
    friend bool operator==(const UpdateRoomMsg&, const UpdateRoomMsg&) = default;
};
struct SetPlayerPropsMsg {
    Properties delta;
    friend bool operator==(const SetPlayerPropsMsg&, const SetPlayerPropsMsg&) = default;
};
struct InstantiateMsg {
    ObjectSpawn spawn;
    friend bool operator==(const InstantiateMsg&, const InstantiateMsg&) = default;
};
struct DestroyMsg {
    int32_t viewId = 0;
    friend bool operator==(const DestroyMsg&, const DestroyMsg&) = default;
};
struct RequestOwnershipMsg {
    int32_t viewId = 0;
    friend bool operator==(const RequestOwnershipMsg&, const RequestOwnershipMsg&) = default;
};
struct RpcMsg {
    int32_t viewId = 0;
    std::string method;
    TargetKind target = TargetKind::All;
    int32_t targetActor = 0;
    ValueArray args;
    friend bool operator==(const RpcMsg&, const RpcMsg&) = default;
};
struct StreamMsg {
    int32_t viewId = 0;
    ValueArray payload;
    friend bool operator==(const StreamMsg&, const StreamMsg&) = default;
};
struct PingMsg {
    uint32_t clientTimeMs = 0;
    friend bool operator==(const PingMsg&, const PingMsg&) = default;
};
struct FindFriendsMsg {
    std::vector<std::string> userIds;
    friend bool operator==(const FindFriendsMsg&, const FindFriendsMsg&) = default;
};

using ClientMessage =
    std::variant<HelloMsg, JoinLobbyMsg, CreateRoomMsg, JoinRoomMsg, JoinRandomMsg, UpdateRoomMsg,
                 SetPlayerPropsMsg, InstantiateMsg, DestroyMsg, RequestOwnershipMsg, RpcMsg,
                 StreamMsg, PingMsg, FindFriendsMsg>;

// ---- server -> client ----

// What the server enforces, told to the client so it can refuse locally
// instead of being disconnected.
struct AnnouncedLimits {
    uint32_t maxMessageBytes = 0;
    uint32_t maxMessagesPerSecond = 0;
    uint16_t maxObjectsPerClient = 0;
    uint16_t maxObjectsPerRoom = 0;
    friend bool operator==(const AnnouncedLimits&, const AnnouncedLimits&) = default;
};

struct WelcomeMsg {
    uint16_t protocol = kProtocolVersion;
    std::string userId;  // the one presented, or the one given to a guest
    uint32_t clientTimeEcho = 0;
    uint32_t serverTimeMs = 0;
    AnnouncedLimits limits;
    friend bool operator==(const WelcomeMsg&, const WelcomeMsg&) = default;
};
struct LobbyJoinedMsg {
    friend bool operator==(const LobbyJoinedMsg&, const LobbyJoinedMsg&) = default;
};
struct RoomInfo {
    std::string name;
    uint8_t playerCount = 0;
    uint8_t maxPlayers = 0;
    bool open = true;
    Properties lobbyProperties;  // only the room's lobby-listed keys
    friend bool operator==(const RoomInfo&, const RoomInfo&) = default;
};
struct RoomListMsg {
    std::vector<RoomInfo> rooms;
    friend bool operator==(const RoomListMsg&, const RoomListMsg&) = default;
};
struct RoomJoinedMsg {
    bool created = false;
    RoomSetup room;  // with the final name and max players
    int32_t localActor = 0;
    int32_t masterActor = 0;
    std::vector<PlayerInfo> players;  // every member, the joiner included
    friend bool operator==(const RoomJoinedMsg&, const RoomJoinedMsg&) = default;
};
enum class JoinOp : uint8_t { Create = 1, Join = 2, Random = 3 };
struct JoinFailedMsg {
    JoinOp op = JoinOp::Join;
    int32_t code = 0;
    friend bool operator==(const JoinFailedMsg&, const JoinFailedMsg&) = default;
};
struct PlayerEnteredMsg {
    PlayerInfo player;
    friend bool operator==(const PlayerEnteredMsg&, const PlayerEnteredMsg&) = default;
};
struct PlayerLeftMsg {
    int32_t actor = 0;
    int32_t newMaster = 0;  // the master after the leave (may be unchanged)
    friend bool operator==(const PlayerLeftMsg&, const PlayerLeftMsg&) = default;
};
struct RoomUpdatedMsg {
    int32_t writer = 0;
    Properties delta;
    uint8_t flags = 0;
    bool open = false;
    bool visible = false;
    friend bool operator==(const RoomUpdatedMsg&, const RoomUpdatedMsg&) = default;
};
struct PlayerPropsChangedMsg {
    int32_t actor = 0;
    Properties delta;
    friend bool operator==(const PlayerPropsChangedMsg&, const PlayerPropsChangedMsg&) = default;
};
struct ObjectCreatedMsg {
    ObjectSpawn spawn;
    int32_t creator = 0;
    int32_t owner = 0;  // 0: no owner
    bool hasStream = false;
    ValueArray lastStream;  // for late joiners
    friend bool operator==(const ObjectCreatedMsg&, const ObjectCreatedMsg&) = default;
};
struct ObjectRejectedMsg {
    int32_t viewId = 0;
    friend bool operator==(const ObjectRejectedMsg&, const ObjectRejectedMsg&) = default;
};
struct ObjectDestroyedMsg {
    int32_t viewId = 0;
    friend bool operator==(const ObjectDestroyedMsg&, const ObjectDestroyedMsg&) = default;
};
struct OwnerChangedMsg {
    int32_t viewId = 0;
    int32_t owner = 0;
    friend bool operator==(const OwnerChangedMsg&, const OwnerChangedMsg&) = default;
};
struct RpcDeliveryMsg {
    int32_t viewId = 0;
    std::string method;
    int32_t sender = 0;
    bool senderWasMaster = false;
    ValueArray args;
    friend bool operator==(const RpcDeliveryMsg&, const RpcDeliveryMsg&) = default;
};
struct StreamDeliveryMsg {
    int32_t viewId = 0;
    int32_t sender = 0;
    ValueArray payload;
    friend bool operator==(const StreamDeliveryMsg&, const StreamDeliveryMsg&) = default;
};
struct PongMsg {
    uint32_t clientTimeEcho = 0;
    uint32_t serverTimeMs = 0;
    friend bool operator==(const PongMsg&, const PongMsg&) = default;
};
struct FriendInfo {
    std::string userId;
    bool online = false;
    bool inRoom = false;
    std::string roomName;
    friend bool operator==(const FriendInfo&, const FriendInfo&) = default;
};
struct FriendListMsg {
    std::vector<FriendInfo> friends;
    friend bool operator==(const FriendListMsg&, const FriendListMsg&) = default;
};

using ServerMessage =
    std::variant<WelcomeMsg, LobbyJoinedMsg, RoomListMsg, RoomJoinedMsg, JoinFailedMsg,
                 PlayerEnteredMsg, PlayerLeftMsg, RoomUpdatedMsg, PlayerPropsChangedMsg,
                 ObjectCreatedMsg, ObjectRejectedMsg, ObjectDestroyedMsg, OwnerChangedMsg,
                 RpcDeliveryMsg, StreamDeliveryMsg, PongMsg, FriendListMsg>;

// Appends the encoding of one message to a writer, or returns it. The typed
// form takes any single message of either direction without building the variant.
template <typename M>
void EncodeMessage(WireWriter& w, const M& m);
void EncodeTo(WireWriter& w, const ClientMessage& m);
void EncodeTo(WireWriter& w, const ServerMessage& m);
Bytes Encode(const ClientMessage& m);
Bytes Encode(const ServerMessage& m);

std::optional<ClientMessage> DecodeClientMessage(std::span<const uint8_t> bytes);
std::optional<ServerMessage> DecodeServerMessage(std::span<const uint8_t> bytes);

// Whether every string, list and value of a message is within what the wire and
// the decoder accept; a sender checks before sending so the receiver never
// has to drop a message that the sender thought it sent.
template <typename M>
bool EncodableMessage(const M& m);
bool Encodable(const ClientMessage& m);

// Bytes the encoding takes, counted without encoding: whole messages (type
// byte included) and the pieces the server budgets by.
size_t EncodedSize(const ClientMessage& m);
size_t EncodedSize(const ServerMessage& m);
size_t EncodedSize(const RoomInfo& info);
size_t EncodedSize(const ObjectSpawn& spawn);
size_t EncodedSize(const PlayerInfo& player);

}  // namespace relay
