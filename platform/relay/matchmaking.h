#pragma once
// The random-join rule, kept apart from the server so it reads as one
// statement: a room matches when it is visible, open, not full, not empty
// (an empty room lives only through its time-to-live), the expected size is 0
// or the room's, and every expected key is lobby-listed with an equal typed value.

#include "platform/relay/value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace relay {

struct RoomFacts {
    bool visible = true;
    bool open = true;
    size_t playerCount = 0;
    uint8_t maxPlayers = 0;
    const Properties* properties = nullptr;
    const std::vector<std::string>* lobbyKeys = nullptr;
};

bool MatchesRandomJoin(const RoomFacts& room, const Properties& expected,
                       uint8_t expectedMaxPlayers);

}  // namespace relay
