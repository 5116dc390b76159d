#pragma once
// Constants both ends of the relay agree on: protocol version, channels,
// failure codes, disconnect causes, remote-call targets and the text limits
// that the decoder enforces. docs/relay-protocol.md describes the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace relay {

// Bumped on any change of the encoding; a client of another version is
// refused at the handshake (DisconnectCause::ProtocolMismatch).
inline constexpr uint16_t kProtocolVersion = 1;

// ENet channels: everything on 0 (reliable, ordered) except state streams on 1
// (unreliable, sequenced).
enum class Channel : uint8_t { Reliable = 0, Unreliable = 1 };
inline constexpr size_t kChannelCount = 2;

// Failure codes of room operations, as reported to the game.
namespace code {
inline constexpr int kRandomJoinFailed = 32760;  // no room matched a random join
inline constexpr int kRoomFull = 32765;
inline constexpr int kRoomMissing = 32758;  // no such room, or its time-to-live ran out
inline constexpr int kRoomClosed = 32764;   // the room exists but is not open
inline constexpr int kRoomNameTaken = 32766;
inline constexpr int kInvalidRequest = 32762;  // e.g. bad options, over a limit
// Made by the client, never sent: no answer to a join or create within its
// join timeout.
inline constexpr int kJoinTimedOut = 32757;
}  // namespace code

// Why a connection ended; travels as the ENet disconnect data.
enum class DisconnectCause : uint32_t {
    None = 0,
    ClientRequest = 1,      // this client asked to disconnect
    ServerUnreachable = 2,  // the transport never connected
    Timeout = 3,            // the peer went silent for the timeout
    TicketInvalid = 4,      // wrong ticket for the user id
    TicketExpired = 5,
    ProtocolMismatch = 6,
    BadMessages = 7,  // kept sending malformed or out-of-place messages
    MessageTooLarge = 8,
    RateLimit = 9,
    ObjectLimit = 10,
    Replaced = 11,  // the same user id joined the room on a newer connection
    ServerShutdown = 12,
    ServerFull = 13,
    GuestsNotAllowed = 14,
    TransportError = 15,  // the link failed for another reason
    PropertyLimit = 16,   // a room or player property table grew past the limit
};
std::string_view CauseName(DisconnectCause cause);

enum class TargetKind : uint8_t { All = 0, Others = 1, Master = 2, Player = 3 };

struct RpcTarget {
    TargetKind kind = TargetKind::All;
    int32_t actor = 0;  // only for TargetKind::Player

    static RpcTarget All() { return {TargetKind::All, 0}; }
    static RpcTarget Others() { return {TargetKind::Others, 0}; }
    static RpcTarget Master() { return {TargetKind::Master, 0}; }
    static RpcTarget Player(int32_t actor) { return {TargetKind::Player, actor}; }
};

// Text and count limits checked on decode (the server's own limits in
// ServerLimits come on top).
namespace wire_limit {
inline constexpr size_t kName = 64;  // application id, version, nickname, room name
inline constexpr size_t kUserId = 128;
inline constexpr size_t kTicket = 128;
inline constexpr size_t kPath = 256;        // template path of a network object
inline constexpr size_t kMethod = 64;       // remote-call method name
inline constexpr size_t kKey = 64;          // property key
inline constexpr size_t kProperties = 256;  // keys in one table or delta
inline constexpr size_t kLobbyKeys = 32;
inline constexpr size_t kFriends = 256;
inline constexpr size_t kRoomList = 4096;
inline constexpr size_t kPlayers = 255;
inline constexpr size_t kValues = 4096;  // arguments, instantiation data, stream payload
}  // namespace wire_limit

// View ids: player objects are actor * 1000 + k (k in 1..999); room objects
// are 1..999.
inline constexpr int32_t kViewsPerActor = 1000;
inline constexpr int32_t kMaxRoomViewId = 999;
// Highest actor whose view ids still fit an int32.
inline constexpr int32_t kMaxActor = 2147482;

inline bool IsRoomViewId(int32_t viewId) {
    return viewId >= 1 && viewId <= kMaxRoomViewId;
}
inline int32_t ActorOfViewId(int32_t viewId) {
    return viewId / kViewsPerActor;
}
inline bool IsPlayerViewIdOf(int32_t viewId, int32_t actor) {
    return actor >= 1 && actor <= kMaxActor && ActorOfViewId(viewId) == actor &&
           viewId % kViewsPerActor != 0;
}

}  // namespace relay
