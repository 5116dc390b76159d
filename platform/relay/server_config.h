#pragma once
// What a relay server is started with: the ticket key and the limits it
// enforces on every client and room. Defaults suit a production server; tests
// shorten the timeouts.

#include "platform/ticket/relay_ticket.h"

#include <cstdint>
#include <functional>

namespace relay {

struct ServerLimits {
    uint32_t maxMessageBytes = 16384;
    uint32_t maxMessagesPerSecond = 2000;
    uint32_t maxBadMessages = 20;        // malformed or out-of-place, before a disconnect
    uint16_t maxObjectsPerClient = 500;  // live objects a client created
    uint16_t maxObjectsPerRoom = 1000;
    uint8_t maxPlayersPerRoom = 16;       // cap; also the size of a room created with 0
    uint16_t maxProperties = 64;          // keys of one room's or one player's table
    uint32_t maxEmptyRoomTtlMs = 300000;  // longer asks are cut to this
    uint32_t peerTimeoutMs = 10000;       // silence after which a client is dropped
    uint32_t maxClients = 4000;
    uint32_t lobbyUpdateIntervalMs = 500;  // at most one room-list push per world per interval
    uint16_t maxLobbyRooms = 500;          // rooms listed in one push, oldest first
    uint32_t maxLobbyListBytes = 65536;    // one push; rooms that would not fit are left out
    // Byte budgets, counted as the tables and objects encode. They keep every
    // aggregate the server sends (join replies, replays) within a known size.
    uint32_t maxRoomPropertiesBytes = 16384;   // one room's property table
    uint32_t maxPlayerPropertiesBytes = 4096;  // one player's property table
    uint32_t maxRoomObjectBytes = 262144;      // a room's live objects with their last streams
    // Hoarding: rooms that still exist (in play or kept by their time-to-live)
    // that one user created; a guest is counted by its address.
    uint16_t maxRoomsPerUser = 8;
    uint32_t maxClientsPerAddress = 64;  // connections from one IP address
};

struct ServerConfig {
    ticket::Key ticketKey{};  // must be set: EnetServer refuses to serve with the all-zero key
    ServerLimits limits;
    // Clients without a user id get a server-made one. The ashfallow-relay
    // program turns this off unless its settings allow guests; in-process
    // servers (tests, the game's embedded relay) keep it.
    bool allowGuests = true;
    uint32_t serverTimeStartMs =
        0;              // where the 32-bit server clock starts (tests start it near the wrap)
    uint64_t seed = 0;  // room and guest names; 0 picks one from the OS
};

// Time as the server core sees it; injected so tests control it.
struct ServerClock {
    std::function<uint64_t()> nowMs;       // monotonic milliseconds
    std::function<int64_t()> unixSeconds;  // wall clock, for ticket expiry
    static ServerClock System();
};

}  // namespace relay
