#pragma once
// NetworkManager's private state beyond the members its header declares,
// shared by the files it is split into. Not for other code.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "match/network_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/relay/client.h"

class NetworkView;

struct NetworkLink {
    std::unique_ptr<relay::Client> client;
    NetworkManager::TransportFactory transportFactory;
    relay::Client::Clock clock;  // unset: the steady clock
    NetworkManager::CredentialsProvider credentials;
    NetworkManager::TicketSource ticketSource;
    bool awaitingTicket = false;  // a connect waits for its ticket
    uint64_t connectAttempt = 0;  // raised by each connect and disconnect
    OwnedCallback<> friendListUpdated;
    std::optional<std::string> pendingRoomName;  // a named join waiting for the lobby
    engine::SequenceHandle joinRetry;            // a random join waiting to try again
    std::map<int32_t, engine::Ref<NetworkView>> views;
    std::map<int32_t, std::string> userIds;  // actor -> user id, in the current room
    std::string userIdsRoom;
    int32_t lastLocalActor = 0;
    int serviceHook = 0;  // 0: not hooked into the frame yet
    int streamHook = 0;   // the state streams, after the late update

    // The current client's link.
    static NetworkLink& Get();
};
