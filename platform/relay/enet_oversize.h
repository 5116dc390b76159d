#pragma once
// Spots a message that is too large while ENet is still receiving it. ENet
// reassembles a fragmented message only up to its host's packet cap and
// silently drops the fragments of a longer one, which leaves the sender
// resending them until it times out. Reading the fragment headers of each
// datagram as it arrives lets the server close such a sender at once, with
// the cause "message too large". Internal to the relay library.

#include <enet/enet.h>

#include <cstddef>
#include <optional>

namespace relay::enet {

struct OversizedMessage {
    ENetPeer* peer = nullptr;  // a connected peer the datagram verifiably came from
    size_t bytes = 0;          // the message length its fragments announce
};

// Looks at the datagram the host has just received (host->receivedData): the
// first fragment that announces a message of more than `limit` bytes, when
// the datagram belongs to a connected peer. Never changes the datagram.
std::optional<OversizedMessage> FindOversizedMessage(const ENetHost& host, size_t limit);

}  // namespace relay::enet
