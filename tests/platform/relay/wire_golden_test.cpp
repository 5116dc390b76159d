// The relay's bytes on the wire, pinned message by message as
// docs/relay-protocol.md lays them out: type byte, fields in order,
// little-endian numbers, 16-bit lengths and counts. Each expected frame is
// written out by hand, so a change of byte order, field order or a length
// prefix fails here even when encoder and decoder change together.

#include "platform/relay/messages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace relay;

// "01 0a|ff" -> {0x01, 0x0a, 0xff}; spaces and bars only group the fields.
Bytes Hex(std::string_view text) {
    // Pairs up hex digits: high holds the first digit of a byte, or -1 while none is waiting. For
    // "0a", 0 is stored first, then 0 << 4 | 10 gives 0x0A.
    Bytes out;
    int high = -1;
    for (char ch : text) {
        int v = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        // Anything that isn't a hex digit is dropped without a failure, so a mistyped letter shows
        // up only through the odd count below or a mismatch in the frame.
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    // A digit still waiting here has no partner. The failure is recorded, but the bytes gathered
    // so far are returned and the test goes on.
    EXPECT_LT(high, 0) << "odd number of hex digits in " << text;
    return out;
}

// Turns a frame into spaced uppercase hex, so that a failed comparison prints two readable lines
// in the same digits the tables use.
std::string Show(const Bytes& b) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (uint8_t x : b) {
        if (!s.empty()) s += ' ';
        s += digits[x >> 4];
        s += digits[x & 15];
    }
    return s;
}

// f32 1, 2, 3, 4 and -1.5, 0.5 as little-endian bit patterns.
#define F1 "00 00 80 3F"
// These are macros so that they join with the string literals next to them into one argument for
// Hex. Keep a space between a closing quote and the macro name; without it the name is read as a
// literal suffix and isn't expanded.
#define F2 "00 00 00 40"
#define F3 "00 00 40 40"
#define F4 "00 00 80 40"
#define FM15 "00 00 C0 BF"
#define F05 "00 00 00 3F"
#define F0 "00 00 00 00"

// One row of a table: a message and the frame it must match. Message is the whole variant,
// ClientMessage or ServerMessage, so index() tells which kind a row covers; name only labels
// failures.
template <typename Message>
struct Golden {
    const char* name;
    Message message;
    Bytes bytes;
};

// Most numbers have four different bytes, or flags that differ from their neighbours, so that a
// swap is visible: 0x01020304 must appear as 04 03 02 01, and CreateRoom has visible true but open
// false. A new message kind needs a row here, or the count at the end fails.
TEST(RelayWireGolden, ClientMessagesHaveTheDocumentedBytes) {
    std::vector<Golden<ClientMessage>> table = {
        {"Hello", HelloMsg{kProtocolVersion, "ab", "20", "u", "t", 0x01020304},
         Hex("01 | 01 00 | 02 00 61 62 | 02 00 32 30 | 01 00 75 | 01 00 74 | 04 03 02 01")},
        {"JoinLobby", JoinLobbyMsg{}, Hex("02")},
        {"CreateRoom",
         CreateRoomMsg{{"r", 4, true, false, {{"k", Value(0x01020304)}}, {"k"}, 0x0A0B0C0D},
                       {"n", {}}},
         // name, size, visible, open, props {k: int}, lobby keys [k], ttl, nickname, props {}
         Hex("03 | 01 00 72 | 04 | 01 | 00 | 01 00 01 00 6B 01 04 03 02 01 | 01 00 01 00 6B"
             " | 0D 0C 0B 0A | 01 00 6E | 00 00")},
        {"JoinRoom", JoinRoomMsg{"r", {"n", {{"b", Value(true)}}}},
         Hex("04 | 01 00 72 | 01 00 6E | 01 00 01 00 62 04 01")},
        {"JoinRandom", JoinRandomMsg{{{"m", Value(1)}}, 7, {"n", {}}},
         Hex("05 | 01 00 01 00 6D 01 01 00 00 00 | 07 | 01 00 6E | 00 00")},
        {"UpdateRoom",
         UpdateRoomMsg{{{"f", Value(1.0f)}}, kRoomFlagOpen | kRoomFlagVisible, true, false},
         Hex("06 | 01 00 01 00 66 02 " F1 " | 03 | 01 | 00")},
        {"SetPlayerProps", SetPlayerPropsMsg{{{"d", Value(1.0)}}},
         Hex("07 | 01 00 01 00 64 03 00 00 00 00 00 00 F0 3F")},
        {"Instantiate",
         InstantiateMsg{{1001,
                         "P",
                         {1, 2, 3},
                         glm::quat(1, 2, 3, 4),
                         5,
                         {Value("s"), Value(glm::vec3(-1.5f, 0.5f, 4))},
                         true}},
         // view id, path, position x y z, rotation w x y z, group, data, room object
         Hex("08 | E9 03 00 00 | 01 00 50 | " F1 F2 F3 " | " F1 F2 F3 F4 " | 05"
             " | 02 00 05 01 00 73 06 " FM15 F05 F4 " | 01")},
        {"Destroy", DestroyMsg{0x01020304}, Hex("09 | 04 03 02 01")},
        {"RequestOwnership", RequestOwnershipMsg{-2}, Hex("0A | FE FF FF FF")},
        {"Rpc",
         RpcMsg{1001,
                "M",
                TargetKind::Player,
                3,
                {Value(glm::quat(0.5f, -1.5f, 1, 2)), Value(ValueArray{Value(1), Value(false)})}},
         // view, method, target 3 (player), actor, args [quat w x y z, array [int, bool]]
         Hex("0B | E9 03 00 00 | 01 00 4D | 03 | 03 00 00 00 | 02 00 07 " F05 FM15 F1 F2
             " 08 02 00 01 01 00 00 00 04 00")},
        {"Stream", StreamMsg{5, {Value(-1)}}, Hex("0C | 05 00 00 00 | 01 00 01 FF FF FF FF")},
        {"Ping", PingMsg{0x01020304}, Hex("0D | 04 03 02 01")},
        {"FindFriends", FindFriendsMsg{{"a", "bc"}}, Hex("0E | 02 00 | 01 00 61 | 02 00 62 63")},
    };
    // Holds the variant index of each row; a second row of the same kind adds nothing, so
    // duplicates can't hide a missing kind.
    std::set<size_t> kinds;
    for (const auto& g : table) {
        kinds.insert(g.message.index());
        EXPECT_EQ(Show(Encode(g.message)), Show(g.bytes)) << g.name;
        // Decodes the handwritten bytes, not the encoder's output, so a mistake made alike in both
        // directions can't cancel out.
        auto back = DecodeClientMessage(g.bytes);
        // Stops the test here, because the next line dereferences the result.
        ASSERT_TRUE(back) << g.name;
        EXPECT_TRUE(*back == g.message) << g.name;
    }
    EXPECT_EQ(kinds.size(), std::variant_size_v<ClientMessage>)
        << "a client message kind is unpinned";
}

// The same two-way check for the server's messages, whose type bytes run from 81 to 91 where the
// client's run from 01 to 0E. The rows also pin field widths: in Welcome, 16384 takes four bytes
// (00 40 00 00) while 500 takes two (F4 01). Empty tables and arrays still write their 16-bit
// count, as the closing 00 00 of StreamDelivery shows.
TEST(RelayWireGolden, ServerMessagesHaveTheDocumentedBytes) {
    std::vector<Golden<ServerMessage>> table = {
        {"Welcome",
         WelcomeMsg{kProtocolVersion, "u", 0x01020304, 0xA0B0C0D0, {16384, 2000, 500, 1000}},
         Hex("81 | 01 00 | 01 00 75 | 04 03 02 01 | D0 C0 B0 A0 | 00 40 00 00 | D0 07 00 00"
             " | F4 01 | E8 03")},
        {"LobbyJoined", LobbyJoinedMsg{}, Hex("82")},
        {"RoomList", RoomListMsg{{{"r", 2, 4, true, {{"k", Value(1)}}}, {"s", 0, 8, false, {}}}},
         // count, then name, players, max, open, listed props
         Hex("83 | 02 00 | 01 00 72 02 04 01 01 00 01 00 6B 01 01 00 00 00"
             " | 01 00 73 00 08 00 00 00")},
        {"RoomJoined",
         RoomJoinedMsg{true,
                       {"r", 4, true, true, {}, {"k"}, 1000},
                       2,
                       1,
                       {{1, "a", "u1", {}}, {2, "b", "", {{"k", Value(false)}}}}},
         // created, room setup, local actor, master, players (actor, nickname, user id, props)
         Hex("84 | 01 | 01 00 72 04 01 01 00 00 01 00 01 00 6B E8 03 00 00 | 02 00 00 00"
             " | 01 00 00 00 | 02 00 | 01 00 00 00 01 00 61 02 00 75 31 00 00"
             " | 02 00 00 00 01 00 62 00 00 01 00 01 00 6B 04 00")},
        {"JoinFailed", JoinFailedMsg{JoinOp::Random, code::kRandomJoinFailed},
         Hex("85 | 03 | F8 7F 00 00")},
        {"PlayerEntered", PlayerEnteredMsg{{3, "c", "u3", {}}},
         Hex("86 | 03 00 00 00 | 01 00 63 | 02 00 75 33 | 00 00")},
        {"PlayerLeft", PlayerLeftMsg{1, 2}, Hex("87 | 01 00 00 00 | 02 00 00 00")},
        {"RoomUpdated", RoomUpdatedMsg{2, {{"k", Value("v")}}, kRoomFlagOpen, true, false},
         Hex("88 | 02 00 00 00 | 01 00 01 00 6B 05 01 00 76 | 01 | 01 | 00")},
        {"PlayerPropsChanged", PlayerPropsChangedMsg{2, {{"v", Value(glm::vec3(1, 2, 3))}}},
         Hex("89 | 02 00 00 00 | 01 00 01 00 76 06 " F1 F2 F3)},
        {"ObjectCreated",
         ObjectCreatedMsg{{7, "Z", {0, 0, 0}, {1, 0, 0, 0}, 0, {}, true}, 1, 0, true, {Value(3)}},
         // object spawn, creator, owner, has stream, last stream
         Hex("8A | 07 00 00 00 | 01 00 5A | " F0 F0 F0 " | " F1 F0 F0 F0 " | 00 | 00 00 | 01"
             " | 01 00 00 00 | 00 00 00 00 | 01 | 01 00 01 03 00 00 00")},
        {"ObjectRejected", ObjectRejectedMsg{1001}, Hex("8B | E9 03 00 00")},
        {"ObjectDestroyed", ObjectDestroyedMsg{7}, Hex("8C | 07 00 00 00")},
        {"OwnerChanged", OwnerChangedMsg{7, 2}, Hex("8D | 07 00 00 00 | 02 00 00 00")},
        {"RpcDelivery", RpcDeliveryMsg{7, "M", 2, true, {Value(-2.0)}},
         Hex("8E | 07 00 00 00 | 01 00 4D | 02 00 00 00 | 01 | 01 00 03 00 00 00 00 00 00 00 C0")},
        {"StreamDelivery", StreamDeliveryMsg{7, 2, {}},
         Hex("8F | 07 00 00 00 | 02 00 00 00 | 00 00")},
        {"Pong", PongMsg{0x01020304, 0xFFFFFFFF}, Hex("90 | 04 03 02 01 | FF FF FF FF")},
        {"FriendList", FriendListMsg{{{"a", true, true, "r"}, {"b", false, false, ""}}},
         // count, then user id, online, in room, room name
         Hex("91 | 02 00 | 01 00 61 01 01 01 00 72 | 01 00 62 00 00 00 00")},
    };
    // Filled from this table alone and compared with the size of ServerMessage, so a kind added to
    // that variant fails until it has a row.
    std::set<size_t> kinds;
    for (const auto& g : table) {
        kinds.insert(g.message.index());
        // Compared as text; a failure here doesn't stop the row, so decoding is still tried.
        EXPECT_EQ(Show(Encode(g.message)), Show(g.bytes)) << g.name;
        auto back = DecodeServerMessage(g.bytes);
        ASSERT_TRUE(back) << g.name;
        EXPECT_TRUE(*back == g.message) << g.name;
    }
    EXPECT_EQ(kinds.size(), std::variant_size_v<ServerMessage>)
        << "a server message kind is unpinned";
}

// Numbers that travel as they are: failure codes in JoinFailed and the
// causes in the ENet disconnect data.
TEST(RelayWireGolden, CodesAndCausesKeepTheirNumbers) {
    // Hello and Welcome encode this constant against a fixed 01 00, so raising the version means
    // changing those two frames as well.
    EXPECT_EQ(kProtocolVersion, 1);
    struct Code {
        int value, documented;
    };
    // The numbers are written out a second time here, so renumbering a constant fails even though
    // code using its name still compiles. JoinFailed carries them as four bytes: 32760 is 0x7FF8,
    // sent as F8 7F 00 00.
    for (Code c : {Code{code::kRandomJoinFailed, 32760}, Code{code::kRoomFull, 32765},
                   Code{code::kRoomMissing, 32758}, Code{code::kRoomClosed, 32764},
                   Code{code::kRoomNameTaken, 32766}, Code{code::kInvalidRequest, 32762}})
        EXPECT_EQ(c.value, c.documented);
    // Runs from 1 to 16 without gaps. Inserting a cause in the middle of the enum would shift the
    // later ones and fail their rows; a new cause is pinned only once it has a row of its own.
    const std::pair<DisconnectCause, uint32_t> causes[] = {
        {DisconnectCause::ClientRequest, 1},   {DisconnectCause::ServerUnreachable, 2},
        {DisconnectCause::Timeout, 3},         {DisconnectCause::TicketInvalid, 4},
        {DisconnectCause::TicketExpired, 5},   {DisconnectCause::ProtocolMismatch, 6},
        {DisconnectCause::BadMessages, 7},     {DisconnectCause::MessageTooLarge, 8},
        {DisconnectCause::RateLimit, 9},       {DisconnectCause::ObjectLimit, 10},
        {DisconnectCause::Replaced, 11},       {DisconnectCause::ServerShutdown, 12},
        {DisconnectCause::ServerFull, 13},     {DisconnectCause::GuestsNotAllowed, 14},
        {DisconnectCause::TransportError, 15}, {DisconnectCause::PropertyLimit, 16},
    };
    // The cast compares the number itself, and CauseName puts the cause's name in the failure
    // text.
    for (auto [cause, number] : causes)
        EXPECT_EQ(static_cast<uint32_t>(cause), number) << CauseName(cause);
}

}  // namespace
