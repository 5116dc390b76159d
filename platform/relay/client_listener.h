#pragma once
// Everything the relay client reports. Callbacks run on the thread that calls
// Client::Service() (the main thread), inside Service() or inside a local
// operation (a call or instantiation that includes this client). Override
// what you need; the rest do nothing.

#include "platform/relay/client_types.h"
#include "platform/relay/protocol.h"

#include <vector>

namespace relay {

class ClientListener {
public:
    virtual ~ClientListener() = default;

    // Connection. OnDisconnected is always the last of a session.
    virtual void OnConnected() {}
    virtual void OnConnectFailed(DisconnectCause) {}
    virtual void OnConnectionLost(DisconnectCause) {}
    virtual void OnDisconnected() {}

    // Lobby and matchmaking.
    virtual void OnLobbyJoined() {}
    virtual void OnRoomListUpdated(const std::vector<RoomInfo>&) {}
    virtual void OnRoomCreated() {}  // followed by OnRoomJoined
    virtual void OnRoomJoined() {}
    virtual void OnCreateRoomFailed(int /*code*/) {}
    virtual void OnJoinRoomFailed(int /*code*/) {}
    virtual void OnJoinRandomFailed(int /*code*/) {}
    virtual void OnLeftRoom() {}  // the room is still readable here, gone afterwards
    virtual void OnFriendListUpdated(const std::vector<FriendInfo>&) {}

    // Room. On a leave: the master is updated first, then OnPlayerLeft (the
    // leaver is passed with its nickname and properties and is no longer in
    // Players(); its objects still exist), OnMasterSwitched if it changed, then
    // the leaver's player objects are destroyed and its room objects lose their owner.
    virtual void OnPlayerEntered(const Player&) {}
    virtual void OnPlayerLeft(const Player&) {}
    virtual void OnMasterSwitched(const Player& /*newMaster*/) {}
    virtual void OnRoomPropertiesChanged(const Properties& /*delta*/) {}
    virtual void OnPlayerPropertiesChanged(const Player&, const Properties& /*delta*/) {}

    // Network objects. OnObjectCreated also fires for this client's own
    // instantiations, inside the Instantiate call.
    virtual void OnObjectCreated(const NetworkObject&) {}
    virtual void OnObjectDestroyed(const NetworkObject&) {}
    virtual void OnOwnershipChanged(const NetworkObject&, int32_t /*previousOwner*/) {}
    virtual void OnRpc(const RpcCall&) {}
    virtual void OnStream(const NetworkObject&, const ValueArray& /*payload*/, int32_t /*sender*/) {
    }
};

}  // namespace relay
