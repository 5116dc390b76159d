#pragma once
// The rules that turn the lobby's choice (mode, play type, grade) into what
// a random join asks of a room and what a new room carries. Pure functions of
// their arguments; NetworkManager feeds them the current settings.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"
#include "match/match_protocol.h"
#include "platform/relay/value.h"

class MatchmakingRules {
public:
    // Largest room of any mode.
    static constexpr uint8_t MAX_PLAYER = 7;
    // An empty room waits this long for a player who lost the connection.
    static constexpr uint32_t EMPTY_ROOM_TTL_MS = 120000;

    // The grade of a solo experience: 1 below 1100, 2 below 1400, else 0.
    static int RoomGrade(int soloExperience);
    // Room size by mode; the grade decides it for the modes without a fixed size.
    static uint8_t RoomSize(PLAY_MODE mode, int grade);
    // What a random join accepts as the room's size: the room size for a
    // human, any size (0) for a zombie-type player.
    static uint8_t ExpectedRoomSize(PLAY_MODE mode, PLAY_TYPE type, int grade);

    // Adds one key of the join filter or the room's properties.
    static void AddProperty(relay::Properties& table, PROPERTY_TYPE type, CONNECT_TYPE connect,
                            PLAY_MODE mode, PLAY_TYPE playType, int grade);
    // The random-join filter: "mode" and "open", then by mode "start", or
    // "grade" / "zombie".
    static relay::Properties JoinFilter(PLAY_MODE mode, PLAY_TYPE type, int grade);
    // The properties of a new room; `forFriends` makes it closed to random
    // joiners and sorted for friends.
    static relay::Properties CreationProperties(PLAY_MODE mode, PLAY_TYPE type, int grade,
                                                bool forFriends);

    // The "a" text: "value,level" for every ability with a level of 1 or
    // more, ascending, joined by ";"; empty without any.
    static std::string AbilityText(const std::function<int(ABILITY)>& levelOf);
};
