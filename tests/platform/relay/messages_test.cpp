/*
 * Checks the byte format that relay clients and servers exchange, from single typed values up to
 * whole frames. Sample messages are encoded, decoded and compared, then the same bytes are cut
 * short or padded to show that a decoder accepts nothing but the exact frame. Hand-built frames
 * cover lies that a well-behaved encoder would not produce. The last test turns to the sending
 * side, where Encodable must refuse such messages before they are sent.
 */
#include "platform/relay/messages.h"

#include "tests/platform/relay/sample_messages.h"

#include <gtest/gtest.h>

namespace {

using namespace relay;

TEST(RelayValue, TypeIsPartOfTheValue) {
    EXPECT_NE(Value(0), Value(false));
    EXPECT_NE(Value(1), Value(1.0f));
    EXPECT_NE(Value(1.0f), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    // Arrays compare element by element with the same strictness, so an int 1 and a bool true in
    // the same place make two arrays differ.
    EXPECT_EQ(Value(ValueArray{Value(1), Value(true)}), Value(ValueArray{Value(1), Value(true)}));
    EXPECT_NE(Value(ValueArray{Value(1)}), Value(ValueArray{Value(true)}));
    // Reading a value as the wrong type gives a zero value, never a throw.
    EXPECT_EQ(Value("x").AsInt(), 0);
    EXPECT_EQ(Value(3).AsString(), "");
}

TEST(RelayMessages, EveryMessageSurvivesARoundTrip) {
    for (const ClientMessage& m : relaytest::SampleClientMessages()) {
        Bytes b = Encode(m);
        auto back = DecodeClientMessage(b);
        // Fatal on purpose, because the next line dereferences the decoded result.
        ASSERT_TRUE(back) << "client message #" << m.index();
        EXPECT_TRUE(*back == m) << "client message #" << m.index();
        EXPECT_TRUE(Encodable(m));
        // EncodedSize has to agree with Encode to the byte, so a size worked out ahead of encoding
        // can be relied on.
        EXPECT_EQ(EncodedSize(m), b.size()) << "client message #" << m.index();
    }
    for (const ServerMessage& m : relaytest::SampleServerMessages()) {
        Bytes b = Encode(m);
        auto back = DecodeServerMessage(b);
        ASSERT_TRUE(back) << "server message #" << m.index();
        EXPECT_TRUE(*back == m) << "server message #" << m.index();
        EXPECT_EQ(EncodedSize(m), b.size()) << "server message #" << m.index();
    }
}

TEST(RelayMessages, TruncatedOrPaddedFramesAreRefused) {
    for (const ClientMessage& m : relaytest::SampleClientMessages()) {
        Bytes b = Encode(m);
        // Tries each proper prefix, from no bytes at all to one byte short of the full frame.
        for (size_t n = 0; n < b.size(); ++n)
            EXPECT_FALSE(DecodeClientMessage(std::span(b.data(), n)))
                << m.index() << " cut at " << n;
        // Padding comes after the prefix loop, which needs b at its true length. One spare zero
        // byte is enough to make the frame invalid.
        b.push_back(0);
        EXPECT_FALSE(DecodeClientMessage(b)) << m.index();
    }
    for (const ServerMessage& m : relaytest::SampleServerMessages()) {
        Bytes b = Encode(m);
        for (size_t n = 0; n < b.size(); ++n)
            EXPECT_FALSE(DecodeServerMessage(std::span(b.data(), n)))
                << m.index() << " cut at " << n;
        b.push_back(0);
        EXPECT_FALSE(DecodeServerMessage(b)) << m.index();
    }
}

// Hand-made frames that lie about their contents.
TEST(RelayMessages, LyingFramesAreRefused) {
    auto frame = [](std::initializer_list<uint8_t> bytes) { return Bytes(bytes); };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Counts and lengths take two bytes, low byte first: 0x60, 0xEA reads as 0xEA60, which is
    // 60000.
    std::vector<Case> cases = {
        {"empty", {}},
        {"unknown type", frame({0x7F})},
        {"server type sent as client", frame({0x81})},
        // SetPlayerProps with a count of 65535 and nothing behind it.
        {"count beyond data", frame({0x07, 0xFF, 0xFF})},
        // SetPlayerProps: one key "a" whose value claims a 60000-byte string.
        {"string beyond data", frame({0x07, 1, 0, 1, 0, 'a', 5, 0x60, 0xEA})},
        // Same key twice.
        {"duplicate key", frame({0x07, 2, 0, 1, 0, 'a', 1, 1, 0, 0, 0, 1, 0, 'a', 1, 2, 0, 0, 0})},
        // A bool that is neither 0 nor 1.
        {"bad bool", frame({0x07, 1, 0, 1, 0, 'a', 4, 2})},
        // Unknown value tag.
        {"bad tag", frame({0x07, 1, 0, 1, 0, 'a', 9, 0})},
        // An array inside an array.
        {"nested array", frame({0x07, 1, 0, 1, 0, 'a', 8, 1, 0, 8, 0, 0})},
        // Rpc with target kind 4.
        {"bad target", frame({0x0B, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0})},
    };
    // A nickname over the limit in JoinRoom.
    {
        // Written with WireWriter so that the length follows wire_limit::kName. The closing U16(0)
        // is an empty property count, which leaves the nickname, one character too long, as the
        // reason for refusal.
        WireWriter w;
        w.U8(static_cast<uint8_t>(MessageType::JoinRoom));
        w.Str("room");
        w.Str(std::string(wire_limit::kName + 1, 'n'));
        w.U16(0);
        cases.push_back({"long nickname", w.Take()});
    }
    for (const Case& c : cases) EXPECT_FALSE(DecodeClientMessage(c.bytes)) << c.what;
}

TEST(RelayMessages, SenderRefusesWhatTheReceiverWouldDrop) {
    EXPECT_FALSE(Encodable(JoinRoomMsg{"r", {std::string(wire_limit::kName + 1, 'n'), {}}}));
    EXPECT_FALSE(
        Encodable(RpcMsg{1, "M", TargetKind::All, 0, {Value(ValueArray{Value(ValueArray{})})}}));
    EXPECT_FALSE(
        Encodable(SetPlayerPropsMsg{{{std::string(wire_limit::kKey + 1, 'k'), Value(1)}}}));
    // The limit is inclusive: a key of exactly kKey characters passes, while one more, as above,
    // is refused.
    EXPECT_TRUE(Encodable(SetPlayerPropsMsg{{{std::string(wire_limit::kKey, 'k'), Value(1)}}}));
}

}  // namespace
