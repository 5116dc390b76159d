#pragma once
// The largest message the server can send under a set of limits, worked out
// from the wire format and the limits alone. The ENet adapter sizes its packet
// cap by it, so the transport never refuses what the server builds: every
// table, object and list the server keeps is held within these limits.

#include "platform/relay/server_config.h"

#include <cstddef>

namespace relay {

struct ServerMessageBounds {
    size_t roomJoined = 0;     // the join reply: a room and every player at their limits
    size_t playerEntered = 0;  // one player at its limits
    size_t roomList = 0;       // one lobby push
    size_t objectCreated = 0;  // one object with its last stream, forwarded or replayed
    size_t friendList = 0;     // the longest friend lookup the decoder accepts
    size_t echo = 0;           // property echoes, forwarded calls and streams
    size_t welcome = 0;
    size_t Largest() const;
};

ServerMessageBounds BoundsFor(const ServerLimits& limits);

// Everything a joiner is sent before live traffic (the join reply, then the
// replay of every live object): what one joiner that never acknowledges can
// leave queued at the server.
size_t MaxJoinBurstBytes(const ServerLimits& limits);

}  // namespace relay
