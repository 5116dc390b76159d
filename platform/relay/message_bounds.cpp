#include "platform/relay/message_bounds.h"

#include "platform/relay/protocol.h"

#include <algorithm>

namespace relay {
namespace {

constexpr size_t Str(size_t maxLen) {
    return 2 + maxLen;
}

// ObjectCreated around a spawn and a stream: type, creator, owner, has-stream.
constexpr size_t kObjectCreatedFrame = 1 + 4 + 4 + 1;

}  // namespace

size_t ServerMessageBounds::Largest() const {
    return std::max(
        {roomJoined, playerEntered, roomList, objectCreated, friendList, echo, welcome});
}

ServerMessageBounds BoundsFor(const ServerLimits& l) {
    using namespace wire_limit;
    const size_t message = l.maxMessageBytes;
    ServerMessageBounds b;
    const size_t setup =
        Str(kName) + 1 + 1 + 1 + l.maxRoomPropertiesBytes + (2 + kLobbyKeys * Str(kKey)) + 4;
    const size_t player = 4 + Str(kName) + Str(kUserId) + l.maxPlayerPropertiesBytes;
    b.roomJoined = 1 + 1 + setup + 4 + 4 + 2 + size_t{l.maxPlayersPerRoom} * player;
    b.playerEntered = 1 + player;
    b.roomList = l.maxLobbyListBytes;
    // A spawn comes in one Instantiate (type byte and spawn) and a stream in
    // one Stream (type, view id, payload), each within the message limit; the
    // two together are also within the room's object budget.
    const size_t spawnAndStream =
        std::min<size_t>((message - 1) + (message - 1 - 4), l.maxRoomObjectBytes);
    b.objectCreated = kObjectCreatedFrame + spawnAndStream;
    // The reply repeats each asked id and adds two flags and a room name; the
    // ids themselves came in one message, and an id that is online is at
    // least one byte.
    const size_t asked = std::min<size_t>(kFriends, (message - 3) / 3);
    b.friendList = std::min(1 + 2 + kFriends * (Str(kUserId) + 1 + 1 + Str(kName)),
                            message + asked * (1 + 1 + Str(kName)));
    // Echoes add at most the four-byte actor to what the client sent.
    b.echo = message + 4;
    b.welcome = 1 + 2 + Str(kUserId) + 4 + 4 + 4 + 4 + 2 + 2;
    return b;
}

size_t MaxJoinBurstBytes(const ServerLimits& l) {
    return BoundsFor(l).roomJoined + size_t{l.maxObjectsPerRoom} * kObjectCreatedFrame +
           l.maxRoomObjectBytes;
}

}  // namespace relay
