/*
 * Checks the rules that turn a player's experience, mode and play type into what a random join
 * asks for and what a new room carries. Experience gives a grade, and the grade then feeds the
 * join filter, the expected size, the creation properties and the room size. The functions are
 * called directly with plain values, without a relay or a running match. Property maps are
 * compared whole, so an extra key fails a test just as a missing one does. The last test covers
 * the text form of a player's ability levels.
 */
#include "match/matchmaking_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using relay::Properties;
using relay::Value;

// Takes int32_t so that a bare 1 in the tables becomes an integer Value, while B builds one from a
// bool.
Value I(int32_t v) {
    return Value(v);
}
Value B(bool v) {
    return Value(v);
}

constexpr PLAY_TYPE H = PLAY_TYPE::HUMAN;
constexpr PLAY_TYPE Z = PLAY_TYPE::ZOMBIE;

// Grade 0 is the top of the scale, not the bottom: 0 to 1099 gives grade 1, 1100 to 1399 gives
// grade 2, and from 1400 on it is 0, with rooms of 2, 4 and 7 players. The cases sit on both sides
// of each boundary.
TEST(MatchmakingRules, GradeBoundaries) {
    struct Case {
        int exp, grade, size;
    };
    for (Case c : {Case{0, 1, 2}, Case{1099, 1, 2}, Case{1100, 2, 4}, Case{1399, 2, 4},
                   Case{1400, 0, 7}, Case{90000, 0, 7}}) {
        int grade = MatchmakingRules::RoomGrade(c.exp);
        EXPECT_EQ(grade, c.grade) << c.exp;
        EXPECT_EQ(MatchmakingRules::RoomSize(PLAY_MODE::DEFAULT, grade), c.size) << c.exp;
    }
}

// Mode x play type x grade: what a random join asks for and what a new room carries.
TEST(MatchmakingRules, JoinFilterAndCreationByModeTypeAndGrade) {
    // The filter and expectedSize belong to the join request, created and roomSize to a room made
    // by the same player. An expectedSize of 0 means that any size will do.
    struct Case {
        PLAY_MODE mode;
        PLAY_TYPE type;
        int grade;
        Properties filter;
        int expectedSize;
        Properties created;
        int roomSize;
    };
    // In DEFAULT a grade-1 human makes a room with "zombie" 1, which the zombie-type filter for
    // "zombie" 0 passes over. RoomSize is not given the play type, so the zombie row with grade 2
    // expects 4 seats although its room carries grade 0.
    const Case cases[] = {
        {PLAY_MODE::DEFAULT,
         H,
         1,
         {{"mode", I(1)}, {"open", B(true)}, {"grade", I(1)}},
         2,
         {{"mode", I(1)}, {"grade", I(1)}, {"zombie", I(1)}, {"open", B(true)}},
         2},
        {PLAY_MODE::DEFAULT,
         H,
         2,
         {{"mode", I(1)}, {"open", B(true)}, {"grade", I(2)}},
         4,
         {{"mode", I(1)}, {"grade", I(2)}, {"zombie", I(0)}, {"open", B(true)}},
         4},
        {PLAY_MODE::DEFAULT,
         H,
         0,
         {{"mode", I(1)}, {"open", B(true)}, {"grade", I(0)}},
         7,
         {{"mode", I(1)}, {"grade", I(0)}, {"zombie", I(0)}, {"open", B(true)}},
         7},
        // A zombie-type player asks for rooms without zombies, of any size,
        // and makes zombie rooms of grade 0.
        {PLAY_MODE::DEFAULT,
         Z,
         2,
         {{"mode", I(1)}, {"open", B(true)}, {"zombie", I(0)}},
         0,
         {{"mode", I(1)}, {"grade", I(0)}, {"zombie", I(1)}, {"open", B(true)}},
         4},
        {PLAY_MODE::TEAM_POINT,
         H,
         1,
         {{"mode", I(6)}, {"open", B(true)}, {"start", B(false)}},
         6,
         {{"mode", I(6)}, {"start", B(false)}, {"open", B(true)}},
         6},
        {PLAY_MODE::TEAM_POINT,
         Z,
         0,
         {{"mode", I(6)}, {"open", B(true)}, {"start", B(false)}},
         0,
         {{"mode", I(6)}, {"start", B(false)}, {"open", B(true)}},
         6},
        {PLAY_MODE::CUSTOM_DEFAULT,
         H,
         1,
         {{"mode", I(5)}, {"open", B(true)}},
         7,
         {{"mode", I(5)}, {"zombie", I(1)}, {"open", B(true)}},
         7},
        {PLAY_MODE::CUSTOM_DEFAULT,
         H,
         0,
         {{"mode", I(5)}, {"open", B(true)}},
         7,
         {{"mode", I(5)}, {"zombie", I(0)}, {"open", B(true)}},
         7},
        {PLAY_MODE::AI,
         H,
         2,
         {{"mode", I(3)}, {"open", B(true)}},
         1,
         {{"mode", I(3)}, {"open", B(true)}},
         1},
        {PLAY_MODE::TIMELIMIT,
         H,
         1,
         {{"mode", I(4)}, {"open", B(true)}},
         2,
         {{"mode", I(4)}, {"open", B(true)}},
         2},
        {PLAY_MODE::TIMELIMIT,
         Z,
         0,
         {{"mode", I(4)}, {"open", B(true)}},
         0,
         {{"mode", I(4)}, {"open", B(true)}},
         7},
    };
    for (const Case& c : cases) {
        // Four expectations share each row, so the trace names the row whichever of them fails.
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " type "
                                        << static_cast<int>(c.type) << " grade " << c.grade);
        EXPECT_EQ(MatchmakingRules::JoinFilter(c.mode, c.type, c.grade), c.filter);
        EXPECT_EQ(MatchmakingRules::ExpectedRoomSize(c.mode, c.type, c.grade), c.expectedSize);
        EXPECT_EQ(MatchmakingRules::CreationProperties(c.mode, c.type, c.grade, false), c.created);
        EXPECT_EQ(MatchmakingRules::RoomSize(c.mode, c.grade), c.roomSize);
    }
}

// The last argument turns "open" to false and adds "friend_sort". Since the join filters ask for
// "open" true, a random join does not match such a room.
TEST(MatchmakingRules, FriendRoomsAreClosedAndSortedForFriends) {
    EXPECT_EQ(
        MatchmakingRules::CreationProperties(PLAY_MODE::TEAM_POINT, H, 1, true),
        (Properties{
            {"mode", I(6)}, {"start", B(false)}, {"open", B(false)}, {"friend_sort", B(true)}}));
    // The other keys follow the usual rules: a zombie-type player of grade 2 still gets grade 0
    // and "zombie" 1.
    EXPECT_EQ(MatchmakingRules::CreationProperties(PLAY_MODE::DEFAULT, Z, 2, true),
              (Properties{{"mode", I(1)},
                          {"grade", I(0)},
                          {"zombie", I(1)},
                          {"open", B(false)},
                          {"friend_sort", B(true)}}));
    // The friend form of GRADE keeps the grade whatever the play type.
    Properties t;
    // The three calls fill the same map, but only the first leaves an entry. ZOMBIE under FRIEND
    // and MODE under NONE add nothing, which the comparison with a single key proves.
    MatchmakingRules::AddProperty(t, PROPERTY_TYPE::GRADE, CONNECT_TYPE::FRIEND, PLAY_MODE::DEFAULT,
                                  Z, 2);
    MatchmakingRules::AddProperty(t, PROPERTY_TYPE::ZOMBIE, CONNECT_TYPE::FRIEND,
                                  PLAY_MODE::DEFAULT, Z, 2);
    MatchmakingRules::AddProperty(t, PROPERTY_TYPE::MODE, CONNECT_TYPE::NONE, PLAY_MODE::DEFAULT, Z,
                                  2);
    EXPECT_EQ(t, (Properties{{"grade", I(2)}}));
}

// The text lists number and level pairs in rising order of the ability's number and leaves out
// those at level 0, so a player without levels gets an empty text.
TEST(MatchmakingRules, AbilityText) {
    EXPECT_EQ(MatchmakingRules::AbilityText([](ABILITY) { return 0; }), "");
    std::map<ABILITY, int> levels{
        {ABILITY::TAMING_RADIUS, 3}, {ABILITY::AR, 2}, {ABILITY::PLAYER_HP, 10}, {ABILITY::SMG, 0}};
    // Captures the map by reference, so the same function reads the new contents after levels is
    // assigned again below. An ability that is not in the map counts as level 0.
    auto level = [&](ABILITY a) {
        auto it = levels.find(a);
        return it == levels.end() ? 0 : it->second;
    };
    EXPECT_EQ(MatchmakingRules::AbilityText(level), "1,2;6,10;42,3");
    // NONE has the number 0 and is still written when it has a level; only the level decides.
    levels = {{ABILITY::NONE, 1}};
    EXPECT_EQ(MatchmakingRules::AbilityText(level), "0,1");
}

}  // namespace
