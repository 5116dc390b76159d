/*
 * Derives room sizes, the random-join filter and a new room's properties from mode, play type and
 * grade. JoinFilter and CreationProperties choose which keys go in, and AddProperty sets each
 * value by connect type. What the filter asks for has to equal what creation writes, or random
 * joins pass the room by.
 */
#include "match/matchmaking_rules.h"

#include <fmt/format.h>

namespace {

// Upper end of the scan in AbilityText; an ability placed after TAMING_RADIUS is not sent until
// this moves.
constexpr int32_t kLastAbility = static_cast<int32_t>(ABILITY::TAMING_RADIUS);

int32_t ModeValue(PLAY_MODE mode) {
    return static_cast<int32_t>(mode);
}

}  // namespace

// 1099 gives 1, 1100 gives 2 and 1400 gives 0. The 0 is the highest bracket, not a missing grade:
// RoomSize turns it into a full room in the modes sized by grade.
int MatchmakingRules::RoomGrade(int soloExperience) {
    if (soloExperience < 1100) return 1;
    if (soloExperience < 1400) return 2;
    return 0;
}

uint8_t MatchmakingRules::RoomSize(PLAY_MODE mode, int grade) {
    switch (mode) {
        case PLAY_MODE::AI:
            return 1;
        case PLAY_MODE::CUSTOM_DEFAULT:
            return 7;
        case PLAY_MODE::TEAM_POINT:
            return 6;
        default:
            if (grade == 1) return 2;
            if (grade == 2) return 4;
            return MAX_PLAYER;
    }
}

uint8_t MatchmakingRules::ExpectedRoomSize(PLAY_MODE mode, PLAY_TYPE type, int grade) {
    return type == PLAY_TYPE::ZOMBIE ? 0 : RoomSize(mode, grade);
}

void MatchmakingRules::AddProperty(relay::Properties& table, PROPERTY_TYPE type,
                                   CONNECT_TYPE connect, PLAY_MODE mode, PLAY_TYPE playType,
                                   int grade) {
    const bool zombie = playType == PLAY_TYPE::ZOMBIE;
    const bool join = connect == CONNECT_TYPE::JOIN;
    const bool create = connect == CONNECT_TYPE::CREATE;
    const bool forFriends = connect == CONNECT_TYPE::FRIEND;
    // NONE adds nothing, so past this line exactly one of the three flags is true.
    if (!join && !create && !forFriends) return;
    switch (type) {
        case PROPERTY_TYPE::ZOMBIE:
            // A zombie player looks for rooms marked 0, while a zombie or grade 1 creator writes
            // 1, so those rooms are skipped. A human's filter leaves the key out and takes either.
            if (join && zombie) table[RoomProperties::ZOMBIE] = relay::Value(int32_t{0});
            if (create)
                table[RoomProperties::ZOMBIE] = relay::Value(int32_t{zombie || grade == 1 ? 1 : 0});
            break;
        case PROPERTY_TYPE::MODE:
            table[RoomProperties::MODE] = relay::Value(ModeValue(mode));
            break;
        case PROPERTY_TYPE::GRADE:
            // A joining zombie adds no grade and so accepts any; a zombie creator writes 0
            // whatever grade was passed.
            if (forFriends || !zombie)
                table[RoomProperties::GRADE] = relay::Value(int32_t{grade});
            else if (create)
                table[RoomProperties::GRADE] = relay::Value(int32_t{0});
            break;
        case PROPERTY_TYPE::START:
            table[RoomProperties::START] = relay::Value(false);
            break;
        case PROPERTY_TYPE::OPEN:
            // JoinFilter asks for true, which keeps rooms for friends out of random joins.
            table[RoomProperties::OPEN] = relay::Value(!forFriends);
            break;
        case PROPERTY_TYPE::FRIEND_SORT:
            if (forFriends) table[RoomProperties::FRIEND_SORT] = relay::Value(true);
            break;
    }
}

relay::Properties MatchmakingRules::JoinFilter(PLAY_MODE mode, PLAY_TYPE type, int grade) {
    relay::Properties t;
    auto add = [&](PROPERTY_TYPE p) { AddProperty(t, p, CONNECT_TYPE::JOIN, mode, type, grade); };
    add(PROPERTY_TYPE::MODE);
    add(PROPERTY_TYPE::OPEN);
    if (mode == PLAY_MODE::TEAM_POINT) {
        add(PROPERTY_TYPE::START);
    } else if (mode == PLAY_MODE::DEFAULT) {
        add(PROPERTY_TYPE::GRADE);
        add(PROPERTY_TYPE::ZOMBIE);
    }
    return t;
}

relay::Properties MatchmakingRules::CreationProperties(PLAY_MODE mode, PLAY_TYPE type, int grade,
                                                       bool forFriends) {
    relay::Properties t;
    // The connect type is given per key because a room for friends uses CREATE for its mode keys
    // and FRIEND for the last two.
    auto add = [&](PROPERTY_TYPE p, CONNECT_TYPE c) { AddProperty(t, p, c, mode, type, grade); };
    add(PROPERTY_TYPE::MODE, CONNECT_TYPE::CREATE);
    if (mode == PLAY_MODE::TEAM_POINT) {
        add(PROPERTY_TYPE::START, CONNECT_TYPE::CREATE);
    } else if (mode == PLAY_MODE::CUSTOM_DEFAULT) {
        // No grade key is written in this mode, yet the grade still counts: grade 1 sets "zombie"
        // to 1 for a human creator too.
        add(PROPERTY_TYPE::ZOMBIE, CONNECT_TYPE::CREATE);
    } else if (mode == PLAY_MODE::DEFAULT) {
        add(PROPERTY_TYPE::GRADE, CONNECT_TYPE::CREATE);
        add(PROPERTY_TYPE::ZOMBIE, CONNECT_TYPE::CREATE);
    }
    if (forFriends) {
        add(PROPERTY_TYPE::OPEN, CONNECT_TYPE::FRIEND);
        add(PROPERTY_TYPE::FRIEND_SORT, CONNECT_TYPE::FRIEND);
    } else {
        add(PROPERTY_TYPE::OPEN, CONNECT_TYPE::CREATE);
    }
    return t;
}

std::string MatchmakingRules::AbilityText(const std::function<int(ABILITY)>& levelOf) {
    std::string text;
    // Calling an empty std::function would throw.
    if (!levelOf) return text;
    for (int32_t v = 0; v <= kLastAbility; ++v) {
        int level = levelOf(static_cast<ABILITY>(v));
        if (level < 1) continue;
        // Written before each pair but the first, so nothing trails: levels 0, 3, 1 for values 0
        // to 2 give "1,3;2,1".
        if (!text.empty()) text += ';';
        text += fmt::format("{},{}", v, level);
    }
    return text;
}
