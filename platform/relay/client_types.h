#pragma once
// What the relay client shows the game: settings, states, room options, and
// its view of the current room, its players and network objects.

#include "platform/relay/messages.h"
#include "platform/relay/value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace relay {

struct ClientSettings {
    std::string appId = "ashfallow";
    std::string gameVersion;
    uint32_t connectTimeoutMs = 5000;  // no welcome by then: connect failed
    // No answer to a join or create by then: the client disconnects (the
    // server may still place it in the room, and leaving a room is done by
    // disconnecting) and the join fails with code::kJoinTimedOut.
    uint32_t joinTimeoutMs = 10000;
    uint32_t disconnectTimeoutMs = 1000;  // a polite disconnect gives up waiting after this
    uint32_t peerTimeoutMs = 10000;       // silence from the server: connection lost
    uint32_t pingIntervalMs = 1000;       // heartbeat and clock sync
    // Transport: a reliable message resent this many times without an
    // acknowledgement ends the connection.
    uint32_t resendLimit = 10;
    // How long a connection may be left unserviced in the background. Desktop
    // builds never go to the background; kept so the game's settings apply as given.
    uint32_t backgroundTimeoutMs = 3000;
    bool logErrorsOnly = false;
};

enum class ClientState {
    Disconnected,
    Connecting,
    Connected,
    InLobby,
    Joining,
    InRoom,
    Disconnecting
};
const char* StateName(ClientState s);

struct RoomOptions {
    std::string name;        // empty: the server names the room
    uint8_t maxPlayers = 0;  // 0: the server's cap
    bool visible = true;
    bool open = true;
    Properties properties;
    std::vector<std::string> lobbyKeys;  // properties shown in the lobby and usable by random join
    uint32_t emptyRoomTtlMs = 0;         // how long the room outlives its last player
};

struct Player {
    int32_t actor = 0;
    std::string nickname;
    std::string userId;
    Properties properties;
    bool isLocal = false;
};

struct RoomState {
    std::string name;
    uint8_t maxPlayers = 0;
    bool visible = true;
    bool open = true;
    Properties properties;
    std::vector<std::string> lobbyKeys;
    uint32_t emptyRoomTtlMs = 0;
};

struct NetworkObject {
    int32_t viewId = 0;
    std::string path;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    uint8_t group = 0;
    ValueArray data;
    int32_t creator = 0;
    int32_t owner = 0;  // 0: no owner (a room object nobody took over)
    bool roomObject = false;
    // The last state-stream payload, when one was sent; a late joiner gets it
    // with the object so the copy starts where the original is.
    bool hasStream = false;
    ValueArray lastStream;
};

struct RpcCall {
    int32_t viewId = 0;
    std::string method;
    ValueArray args;
    int32_t sender = 0;            // actor number, stamped by the server
    bool senderWasMaster = false;  // when the server relayed the call
};

}  // namespace relay
