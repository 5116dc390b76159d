#pragma once
// Small shared pieces of the two ENet adapters. Internal to the relay library.

#include "platform/relay/protocol.h"

#include <enet/enet.h>

#include <cstdint>

namespace relay::enet {

// enet_initialize once per process; false when the library cannot start.
bool EnsureInitialized();

inline enet_uint32 PacketFlags(Channel ch) {
    // Channel 1 carries state streams: unreliable but sequenced, and split
    // unreliably too when large, so a late fragment never stalls the channel.
    return ch == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE
                                   : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
}

inline Channel ChannelOf(enet_uint8 id) {
    return id == 0 ? Channel::Reliable : Channel::Unreliable;
}

inline void* ToPeerData(uint32_t id) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}
inline uint32_t FromPeerData(const void* data) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
}

}  // namespace relay::enet
