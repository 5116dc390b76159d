/*
 * Builds the sample client and server messages that the round-trip and truncation tests walk
 * through. Two helpers supply a property map and a value list with mixed types, and both message
 * lists reuse them, so a change to a helper reaches many samples at once.
 */
#include "tests/platform/relay/sample_messages.h"

namespace relaytest {

using namespace relay;

namespace {

// One property for each kind of value. 1e300 is far beyond the range of a float, so a double that
// passed through a float on the way would not compare equal afterwards.
Properties SomeProps() {
    return {{"mode", Value(1)},
            {"open", Value(true)},
            {"f", Value(2.5f)},
            {"d", Value(1e300)},
            {"name", Value("zed")},
            {"at", Value(glm::vec3(1, 2, 3))},
            {"rot", Value(glm::quat(0.5f, 0.5f, 0.5f, 0.5f))},
            {"list", Value(ValueArray{Value(1), Value(false), Value("x")})}};
}

// Covers negative numbers, an empty string and an empty array. An array is allowed here as a list
// element, but an array inside that array would be refused.
ValueArray SomeValues() {
    return {Value(7),           Value(-1.5f), Value(0.25),
            Value(true),        Value(""),    Value(glm::vec3(0, -1, 2)),
            Value(ValueArray{})};
}

}  // namespace

// The tests see only what is listed here, so a new message type needs its own entry to be covered.
// Some entries leave lists, maps or strings empty on purpose, as the final "" among the friends
// does.
std::vector<ClientMessage> SampleClientMessages() {
    ObjectSpawn spawn{2001, "Prefab/Player", {1, 2, 3}, {1, 0, 0, 0}, 0, SomeValues(), false};
    return {
        HelloMsg{kProtocolVersion, "ashfallow", "20", "user-1", "123:abc", 99},
        JoinLobbyMsg{},
        CreateRoomMsg{{"", 7, true, true, SomeProps(), {"mode", "open"}, 120000},
                      {"nick", SomeProps()}},
        JoinRoomMsg{"room-1", {"nick", {}}},
        JoinRandomMsg{{{"mode", Value(1)}}, 4, {"n", {{"z", Value(0)}}}},
        UpdateRoomMsg{{{"zombie", Value(1)}}, kRoomFlagOpen, true, false},
        SetPlayerPropsMsg{{{"s", Value("12")}}},
        InstantiateMsg{spawn},
        DestroyMsg{2001},
        RequestOwnershipMsg{5},
        RpcMsg{2001, "RpcShot", TargetKind::Player, 3, SomeValues()},
        StreamMsg{5, {Value(glm::vec3(1, 0, 1)), Value(glm::quat(1, 0, 0, 0)), Value(0)}},
        PingMsg{12345},
        FindFriendsMsg{{"a", "b", ""}},
    };
}

std::vector<ServerMessage> SampleServerMessages() {
    ObjectSpawn spawn{7, "Prefab/Zombie", {4, 0, 4}, {0, 0, 1, 0}, 0, {Value(3)}, true};
    PlayerInfo p1{1, "one", "user-1", SomeProps()};
    PlayerInfo p2{2, "two", "guest-2", {}};
    // The large unsigned numbers here and in PongMsg, 0xFFFFFF00 and 4294967295, would be changed
    // by a field narrower than 32 bits.
    return {
        WelcomeMsg{kProtocolVersion, "user-1", 99, 0xFFFFFF00u, {16384, 2000, 500, 1000}},
        LobbyJoinedMsg{},
        RoomListMsg{{{"r1", 2, 7, true, {{"mode", Value(1)}}}, {"r2", 0, 4, false, {}}}},
        RoomJoinedMsg{true, {"r1", 7, true, true, SomeProps(), {"mode"}, 120000}, 2, 1, {p1, p2}},
        JoinFailedMsg{JoinOp::Join, code::kRoomFull},
        PlayerEnteredMsg{p2},
        PlayerLeftMsg{1, 2},
        RoomUpdatedMsg{2, {{"start", Value(true)}}, kRoomFlagVisible, false, false},
        PlayerPropsChangedMsg{2, {{"z", Value(1)}}},
        ObjectCreatedMsg{spawn, 1, 2, true, {Value(glm::vec3(1, 1, 1))}},
        ObjectRejectedMsg{7},
        ObjectDestroyedMsg{7},
        OwnerChangedMsg{7, 2},
        RpcDeliveryMsg{7, "RpcIdle", 2, true, {}},
        StreamDeliveryMsg{7, 2, SomeValues()},
        PongMsg{99, 4294967295u},
        FriendListMsg{{{"user-1", true, true, "r1"}, {"x", false, false, ""}}},
    };
}

}  // namespace relaytest
