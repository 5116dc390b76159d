/*
 * Turns the relay's client and server messages into bytes and back. Each message or shared part
 * has a Fields overload naming its fields in wire order, run with Out to write, In to read, Check
 * to test lengths or Measure to count bytes. A whole message is a type byte followed by its
 * fields, and that byte comes from a table kept in the order of the variant's alternatives.
 * Encoding does not test the limits in the field lists, so a caller that needs them held asks
 * Encodable first; decoding enforces them and yields nullopt on failure.
 */
#include "platform/relay/messages.h"

#include <algorithm>

namespace relay {
namespace {

// One field list per message drives encoding, decoding and the size check, so
// the three can never disagree. Out writes, In reads, Check validates lengths.

struct Out {
    // The limits passed to Str, StrList and List are ignored here; they are in the signatures so
    // that one field list fits all four visitors.
    WireWriter& w;
    void U8(uint8_t v) { w.U8(v); }
    void Bool(bool v) { w.Bool(v); }
    void U16(uint16_t v) { w.U16(v); }
    void U32(uint32_t v) { w.U32(v); }
    void I32(int32_t v) { w.I32(v); }
    void Vec3(const glm::vec3& v) { w.F32(v.x), w.F32(v.y), w.F32(v.z); }
    // w goes first, and In::Quat reads it first; the two orders must change together or rotations
    // arrive scrambled.
    void Quat(const glm::quat& q) { w.F32(q.w), w.F32(q.x), w.F32(q.y), w.F32(q.z); }
    void Str(const std::string& s, size_t) { w.Str(s); }
    void Values(const ValueArray& v) { w.Values(v); }
    void Props(const Properties& p) { w.Props(p); }
    void StrList(const std::vector<std::string>& l, size_t, size_t) { w.StrList(l); }
    template <typename E>
    void Enum(E e, E, E) {
        w.U8(static_cast<uint8_t>(e));
    }
    template <typename T, typename F>
    void List(std::vector<T>& l, size_t, F each) {
        // The count written and the elements written use the same clamped n, so a list longer than
        // the prefix can express is cut short instead of leaving the reader out of step.
        size_t n = std::min(l.size(), kWireMaxLength);
        w.U16(static_cast<uint16_t>(n));
        for (size_t i = 0; i < n; ++i) each(l[i]);
    }
};

struct In {
    // A bad field does not stop the field list: it marks the reader as failed, later fields still
    // run, and DecodeAt throws the message away at the end.
    WireReader& r;
    void U8(uint8_t& v) { v = r.U8(); }
    void Bool(bool& v) { v = r.Bool(); }
    void U16(uint16_t& v) { v = r.U16(); }
    void U32(uint32_t& v) { v = r.U32(); }
    void I32(int32_t& v) { v = r.I32(); }
    void Vec3(glm::vec3& v) {
        v.x = r.F32();
        v.y = r.F32();
        v.z = r.F32();
    }
    void Quat(glm::quat& q) {
        q.w = r.F32();
        q.x = r.F32();
        q.y = r.F32();
        q.z = r.F32();
    }
    void Str(std::string& s, size_t max) { s = r.Str(max); }
    // These caps are the ones Check::Values and Check::Props apply, so what passes Check on the
    // sending side is within what the reader accepts.
    void Values(ValueArray& v) { v = r.Values(wire_limit::kValues); }
    void Props(Properties& p) { p = r.Props(wire_limit::kProperties, wire_limit::kKey); }
    void StrList(std::vector<std::string>& l, size_t maxCount, size_t maxLen) {
        l = r.StrList(maxCount, maxLen);
    }
    template <typename E>
    void Enum(E& e, E first, E last) {
        uint8_t v = r.U8();
        // An out-of-range byte fails the reader and leaves e at first, so e never holds a value
        // outside first..last.
        if (v < static_cast<uint8_t>(first) || v > static_cast<uint8_t>(last)) r.Fail();
        e = r.ok() ? static_cast<E>(v) : first;
    }
    template <typename T, typename F>
    void List(std::vector<T>& l, size_t maxCount, F each) {
        size_t n = r.U16();
        // Every element is at least two bytes on the wire.
        if (n > maxCount || n * 2 > r.remaining()) {
            // Refused before resize, so a short message cannot claim a huge list and make it
            // allocate. A count of 500 with 600 bytes left needs at least 1000 and fails here,
            // even when maxCount allows 500.
            r.Fail();
            return;
        }
        l.resize(n);
        // Stops at the first element that fails; the rest stay default-constructed in a message
        // that will be discarded.
        for (size_t i = 0; i < n && r.ok(); ++i) each(l[i]);
    }
};

struct Check {
    // Once false it stays false, since every test is joined to it with &&. Numbers, bools and
    // enums have no length and pass untested; the range of an enum is enforced only by In.
    bool ok = true;
    void U8(uint8_t) {}
    void Bool(bool) {}
    void U16(uint16_t) {}
    void U32(uint32_t) {}
    void I32(int32_t) {}
    void Vec3(const glm::vec3&) {}
    void Quat(const glm::quat&) {}
    void Str(const std::string& s, size_t max) { ok = ok && s.size() <= max; }
    void Values(const ValueArray& v) { ok = ok && v.size() <= wire_limit::kValues && FitsWire(v); }
    void Props(const Properties& p) {
        ok = ok && p.size() <= wire_limit::kProperties && FitsWire(p) &&
             std::all_of(p.begin(), p.end(),
                         [](const auto& kv) { return kv.first.size() <= wire_limit::kKey; });
    }
    void StrList(const std::vector<std::string>& l, size_t maxCount, size_t maxLen) {
        ok = ok && l.size() <= maxCount &&
             std::all_of(l.begin(), l.end(),
                         [&](const std::string& s) { return s.size() <= maxLen; });
    }
    template <typename E>
    void Enum(E, E, E) {}
    template <typename T, typename F>
    void List(std::vector<T>& l, size_t maxCount, F each) {
        ok = ok && l.size() <= maxCount;
        // The callback runs Fields on this same Check, so one overlong string inside one element
        // fails the whole message.
        for (auto& e : l) each(e);
    }
};

// Counts what Out would write.
struct Measure {
    // The widths must follow Out: a Vec3 is three 4-byte floats, 12 bytes, and a Quat four, 16. A
    // field type written differently there needs the same change here.
    size_t n = 0;
    void U8(uint8_t) { n += 1; }
    void Bool(bool) { n += 1; }
    void U16(uint16_t) { n += 2; }
    void U32(uint32_t) { n += 4; }
    void I32(int32_t) { n += 4; }
    void Vec3(const glm::vec3&) { n += 12; }
    void Quat(const glm::quat&) { n += 16; }
    void Str(const std::string& s, size_t) { n += EncodedStringSize(s); }
    void Values(const ValueArray& v) { n += EncodedSize(v); }
    void Props(const Properties& p) { n += EncodedSize(p); }
    void StrList(const std::vector<std::string>& l, size_t, size_t) {
        size_t count = std::min(l.size(), kWireMaxLength);
        n += 2;
        for (size_t i = 0; i < count; ++i) n += EncodedStringSize(l[i]);
    }
    template <typename E>
    void Enum(E, E, E) {
        n += 1;
    }
    template <typename T, typename F>
    void List(std::vector<T>& l, size_t, F each) {
        // The same clamp as Out::List, so elements that would not be written are not counted.
        size_t count = std::min(l.size(), kWireMaxLength);
        n += 2;
        for (size_t i = 0; i < count; ++i) each(l[i]);
    }
};

using namespace wire_limit;

// The order of these calls is the wire format. Adding, removing or swapping one changes both
// directions at once, so peers built with different lists cannot read each other; BoundsFor in
// message_bounds.cpp adds up the same fields by hand and has to follow.
template <class Io>
void Fields(Io& io, RoomSetup& m) {
    io.Str(m.name, kName);
    io.U8(m.maxPlayers);
    io.Bool(m.visible);
    io.Bool(m.open);
    io.Props(m.properties);
    io.StrList(m.lobbyKeys, kLobbyKeys, kKey);
    io.U32(m.emptyRoomTtlMs);
}
template <class Io>
void Fields(Io& io, JoinAs& m) {
    io.Str(m.nickname, kName);
    io.Props(m.properties);
}
template <class Io>
void Fields(Io& io, PlayerInfo& m) {
    io.I32(m.actor);
    io.Str(m.nickname, kName);
    io.Str(m.userId, kUserId);
    io.Props(m.properties);
}
template <class Io>
void Fields(Io& io, ObjectSpawn& m) {
    io.I32(m.viewId);
    io.Str(m.path, kPath);
    io.Vec3(m.position);
    io.Quat(m.rotation);
    io.U8(m.group);
    io.Values(m.data);
    io.Bool(m.roomObject);
}
template <class Io>
void Fields(Io& io, HelloMsg& m) {
    io.U16(m.protocol);
    io.Str(m.appId, kName);
    io.Str(m.gameVersion, kName);
    io.Str(m.userId, kUserId);
    io.Str(m.ticket, kTicket);
    io.U32(m.clientTimeMs);
}
// No fields: on the wire this message is its type byte alone.
template <class Io>
void Fields(Io&, JoinLobbyMsg&) {}
template <class Io>
void Fields(Io& io, CreateRoomMsg& m) {
    Fields(io, m.setup);
    Fields(io, m.player);
}
template <class Io>
void Fields(Io& io, JoinRoomMsg& m) {
    io.Str(m.name, kName);
    Fields(io, m.player);
}
template <class Io>
void Fields(Io& io, JoinRandomMsg& m) {
    io.Props(m.expected);
    io.U8(m.expectedMaxPlayers);
    Fields(io, m.player);
}
template <class Io>
void Fields(Io& io, UpdateRoomMsg& m) {
    io.Props(m.delta);
    io.U8(m.flags);
    // open and visible are written whatever flags holds, so the layout does not depend on the
    // flags.
    io.Bool(m.open);
    io.Bool(m.visible);
}
template <class Io>
void Fields(Io& io, SetPlayerPropsMsg& m) {
    io.Props(m.delta);
}
template <class Io>
void Fields(Io& io, InstantiateMsg& m) {
    Fields(io, m.spawn);
}
template <class Io>
void Fields(Io& io, DestroyMsg& m) {
    io.I32(m.viewId);
}
template <class Io>
void Fields(Io& io, RequestOwnershipMsg& m) {
    io.I32(m.viewId);
}
template <class Io>
void Fields(Io& io, RpcMsg& m) {
    io.I32(m.viewId);
    io.Str(m.method, kMethod);
    // The decoder takes only the values from All to Player. A new kind numbered beyond Player
    // would be refused until this upper bound moves.
    io.Enum(m.target, TargetKind::All, TargetKind::Player);
    // Present for every target kind, which keeps the layout fixed.
    io.I32(m.targetActor);
    io.Values(m.args);
}
template <class Io>
void Fields(Io& io, StreamMsg& m) {
    io.I32(m.viewId);
    io.Values(m.payload);
}
template <class Io>
void Fields(Io& io, PingMsg& m) {
    io.U32(m.clientTimeMs);
}
template <class Io>
void Fields(Io& io, FindFriendsMsg& m) {
    // Each id costs its length prefix plus its characters; the friendList bound in BoundsFor
    // counts at least 3 bytes per online id after 3 bytes of type and count.
    io.StrList(m.userIds, kFriends, kUserId);
}

// Always 12 bytes: 4 + 4 + 2 + 2. They are the last four terms of the welcome bound in BoundsFor.
template <class Io>
void Fields(Io& io, AnnouncedLimits& m) {
    io.U32(m.maxMessageBytes);
    io.U32(m.maxMessagesPerSecond);
    io.U16(m.maxObjectsPerClient);
    io.U16(m.maxObjectsPerRoom);
}
template <class Io>
void Fields(Io& io, WelcomeMsg& m) {
    io.U16(m.protocol);
    io.Str(m.userId, kUserId);
    io.U32(m.clientTimeEcho);
    io.U32(m.serverTimeMs);
    Fields(io, m.limits);
}
template <class Io>
void Fields(Io&, LobbyJoinedMsg&) {}
template <class Io>
void Fields(Io& io, RoomInfo& m) {
    io.Str(m.name, kName);
    io.U8(m.playerCount);
    io.U8(m.maxPlayers);
    io.Bool(m.open);
    io.Props(m.lobbyProperties);
}
template <class Io>
void Fields(Io& io, RoomListMsg& m) {
    // The lambda captures io, so each row continues on the same writer, reader, check or count as
    // the list around it.
    io.List(m.rooms, kRoomList, [&](RoomInfo& e) { Fields(io, e); });
}
// The roomJoined bound follows this list: type 1, created 1, the setup, two actors of 4, a 2-byte
// count, then the players.
template <class Io>
void Fields(Io& io, RoomJoinedMsg& m) {
    io.Bool(m.created);
    Fields(io, m.room);
    io.I32(m.localActor);
    io.I32(m.masterActor);
    io.List(m.players, kPlayers, [&](PlayerInfo& e) { Fields(io, e); });
}
template <class Io>
void Fields(Io& io, JoinFailedMsg& m) {
    // As with the target of a call, the two names are the lowest and highest values the decoder
    // accepts.
    io.Enum(m.op, JoinOp::Create, JoinOp::Random);
    io.I32(m.code);
}
template <class Io>
void Fields(Io& io, PlayerEnteredMsg& m) {
    Fields(io, m.player);
}
template <class Io>
void Fields(Io& io, PlayerLeftMsg& m) {
    io.I32(m.actor);
    io.I32(m.newMaster);
}
// The same fields as UpdateRoomMsg with the 4-byte writer in front, which is just what the echo
// bound of message + 4 leaves room for.
template <class Io>
void Fields(Io& io, RoomUpdatedMsg& m) {
    io.I32(m.writer);
    io.Props(m.delta);
    io.U8(m.flags);
    io.Bool(m.open);
    io.Bool(m.visible);
}
template <class Io>
void Fields(Io& io, PlayerPropsChangedMsg& m) {
    io.I32(m.actor);
    io.Props(m.delta);
}
template <class Io>
void Fields(Io& io, ObjectCreatedMsg& m) {
    Fields(io, m.spawn);
    io.I32(m.creator);
    io.I32(m.owner);
    io.Bool(m.hasStream);
    // Written even when hasStream is false, so an object without a stream still carries an
    // encoded, possibly empty, value array.
    io.Values(m.lastStream);
}
template <class Io>
void Fields(Io& io, ObjectRejectedMsg& m) {
    io.I32(m.viewId);
}
template <class Io>
void Fields(Io& io, ObjectDestroyedMsg& m) {
    io.I32(m.viewId);
}
template <class Io>
void Fields(Io& io, OwnerChangedMsg& m) {
    io.I32(m.viewId);
    io.I32(m.owner);
}
// No larger than the RpcMsg it can be built from: the sender (4) and senderWasMaster (1) take the
// place of the target (1) and targetActor (4).
template <class Io>
void Fields(Io& io, RpcDeliveryMsg& m) {
    io.I32(m.viewId);
    io.Str(m.method, kMethod);
    io.I32(m.sender);
    io.Bool(m.senderWasMaster);
    io.Values(m.args);
}
template <class Io>
void Fields(Io& io, StreamDeliveryMsg& m) {
    io.I32(m.viewId);
    // The sender is what this adds to StreamMsg, so a stream that fills the message limit goes out
    // 4 bytes over it; the echo bound allows for that.
    io.I32(m.sender);
    io.Values(m.payload);
}
template <class Io>
void Fields(Io& io, PongMsg& m) {
    io.U32(m.clientTimeEcho);
    io.U32(m.serverTimeMs);
}
// The two strings and two flags here are the per-friend cost in the friendList bound.
template <class Io>
void Fields(Io& io, FriendInfo& m) {
    io.Str(m.userId, kUserId);
    io.Bool(m.online);
    io.Bool(m.inRoom);
    io.Str(m.roomName, kName);
}
template <class Io>
void Fields(Io& io, FriendListMsg& m) {
    io.List(m.friends, kFriends, [&](FriendInfo& e) { Fields(io, e); });
}

// Type byte of each alternative, in variant order.
constexpr MessageType kClientTypes[] = {
    MessageType::Hello,
    MessageType::JoinLobby,
    MessageType::CreateRoom,
    MessageType::JoinRoom,
    MessageType::JoinRandom,
    MessageType::UpdateRoom,
    MessageType::SetPlayerProps,
    MessageType::Instantiate,
    MessageType::Destroy,
    MessageType::RequestOwnership,
    MessageType::Rpc,
    MessageType::Stream,
    MessageType::Ping,
    MessageType::FindFriends,
};
constexpr MessageType kServerTypes[] = {
    MessageType::Welcome,       MessageType::LobbyJoined,    MessageType::RoomList,
    MessageType::RoomJoined,    MessageType::JoinFailed,     MessageType::PlayerEntered,
    MessageType::PlayerLeft,    MessageType::RoomUpdated,    MessageType::PlayerPropsChanged,
    MessageType::ObjectCreated, MessageType::ObjectRejected, MessageType::ObjectDestroyed,
    MessageType::OwnerChanged,  MessageType::RpcDelivery,    MessageType::StreamDelivery,
    MessageType::Pong,          MessageType::FriendList,
};
// These compare counts only. Two entries swapped within a table still compile, and those messages
// then travel under each other's type byte, so a new alternative must be added at the same
// position in the variant and its table.
static_assert(std::size(kClientTypes) == std::variant_size_v<ClientMessage>);
static_assert(std::size(kServerTypes) == std::variant_size_v<ServerMessage>);

// Walks the variant at compile time until it meets M. A type at the third position fails to match
// at 0 and 1 and returns 2, the index of its type byte in the table.
template <typename M, typename Variant, size_t I = 0>
constexpr size_t IndexIn() {
    static_assert(I < std::variant_size_v<Variant>, "not a message of this direction");
    if constexpr (std::is_same_v<M, std::variant_alternative_t<I, Variant>>)
        return I;
    else
        return IndexIn<M, Variant, I + 1>();
}

// Writes the type byte, then the fields. It does not consult Check, so overlong strings or lists
// are not reported here.
template <typename M, typename Variant, size_t N>
void EncodeOne(WireWriter& w, const M& m, const MessageType (&types)[N]) {
    w.U8(static_cast<uint8_t>(types[IndexIn<M, Variant>()]));
    Out out{w};
    // Out only reads the fields; the field lists take a mutable reference so
    // that In can share them.
    Fields(out, const_cast<M&>(m));
}

// Unlike IndexIn, answers false for a type that is not in the variant instead of stopping the
// build, so EncodeMessage can use it to choose a direction.
template <typename M, typename Variant, size_t I = 0>
constexpr bool IsAlternative() {
    // The end must be tested first: naming the alternative at an index equal to the variant's size
    // would not compile.
    if constexpr (I == std::variant_size_v<Variant>)
        return false;
    else if constexpr (std::is_same_v<M, std::variant_alternative_t<I, Variant>>)
        return true;
    else
        return IsAlternative<M, Variant, I + 1>();
}

template <typename Variant, size_t N>
void EncodeVariant(WireWriter& w, const Variant& m, const MessageType (&types)[N]) {
    std::visit(
        [&](const auto& msg) { EncodeOne<std::decay_t<decltype(msg)>, Variant>(w, msg, types); },
        m);
}

template <typename Variant, size_t I = 0>
std::optional<Variant> DecodeAt(size_t index, WireReader& r) {
    if constexpr (I < std::variant_size_v<Variant>) {
        if (index == I) {
            std::variant_alternative_t<I, Variant> msg{};
            In in{r};
            Fields(in, msg);
            // The only place a failed read is noticed after the field list has run; without it a
            // half-filled message would be returned as valid.
            if (!r.Done()) return std::nullopt;
            return Variant(std::in_place_index<I>, std::move(msg));
        }
        return DecodeAt<Variant, I + 1>(index, r);
    } else {
        return std::nullopt;
    }
}

template <typename Variant, size_t N>
std::optional<Variant> DecodeVariant(std::span<const uint8_t> bytes,
                                     const MessageType (&types)[N]) {
    WireReader r(bytes);
    uint8_t type = r.U8();
    // Tells a type byte that could not be read, as with empty input, from a real one, before its
    // value is looked up.
    if (!r.ok()) return std::nullopt;
    for (size_t i = 0; i < N; ++i)
        if (static_cast<uint8_t>(types[i]) == type) return DecodeAt<Variant>(i, r);
    // An unknown type ends here, and so does one listed only in the other direction's table: a
    // server does not decode server messages.
    return std::nullopt;
}

}  // namespace

// The direction is settled at compile time. A type in neither variant falls to the server branch
// and stops the build at the assertion in IndexIn.
template <typename M>
void EncodeMessage(WireWriter& w, const M& m) {
    if constexpr (IsAlternative<M, ClientMessage>())
        EncodeOne<M, ClientMessage>(w, m, kClientTypes);
    else
        EncodeOne<M, ServerMessage>(w, m, kServerTypes);
}

template <typename M>
bool EncodableMessage(const M& m) {
    Check check;
    // The cast only satisfies the shared field lists; Check reads the message and changes nothing.
    Fields(check, const_cast<M&>(m));
    return check.ok;
}

// Typed encoders for every message.
template void EncodeMessage(WireWriter&, const HelloMsg&);
template void EncodeMessage(WireWriter&, const JoinLobbyMsg&);
template void EncodeMessage(WireWriter&, const CreateRoomMsg&);
template void EncodeMessage(WireWriter&, const JoinRoomMsg&);
template void EncodeMessage(WireWriter&, const JoinRandomMsg&);
template void EncodeMessage(WireWriter&, const UpdateRoomMsg&);
template void EncodeMessage(WireWriter&, const SetPlayerPropsMsg&);
template void EncodeMessage(WireWriter&, const InstantiateMsg&);
template void EncodeMessage(WireWriter&, const DestroyMsg&);
template void EncodeMessage(WireWriter&, const RequestOwnershipMsg&);
template void EncodeMessage(WireWriter&, const RpcMsg&);
template void EncodeMessage(WireWriter&, const StreamMsg&);
template void EncodeMessage(WireWriter&, const PingMsg&);
template void EncodeMessage(WireWriter&, const FindFriendsMsg&);
template void EncodeMessage(WireWriter&, const WelcomeMsg&);
template void EncodeMessage(WireWriter&, const LobbyJoinedMsg&);
template void EncodeMessage(WireWriter&, const RoomListMsg&);
template void EncodeMessage(WireWriter&, const RoomJoinedMsg&);
template void EncodeMessage(WireWriter&, const JoinFailedMsg&);
template void EncodeMessage(WireWriter&, const PlayerEnteredMsg&);
template void EncodeMessage(WireWriter&, const PlayerLeftMsg&);
template void EncodeMessage(WireWriter&, const RoomUpdatedMsg&);
template void EncodeMessage(WireWriter&, const PlayerPropsChangedMsg&);
template void EncodeMessage(WireWriter&, const ObjectCreatedMsg&);
template void EncodeMessage(WireWriter&, const ObjectRejectedMsg&);
template void EncodeMessage(WireWriter&, const ObjectDestroyedMsg&);
template void EncodeMessage(WireWriter&, const OwnerChangedMsg&);
template void EncodeMessage(WireWriter&, const RpcDeliveryMsg&);
template void EncodeMessage(WireWriter&, const StreamDeliveryMsg&);
template void EncodeMessage(WireWriter&, const PongMsg&);
template void EncodeMessage(WireWriter&, const FriendListMsg&);
// The template bodies are in this source file, so other files can link only to the types
// instantiated here. A new client message needs a line in both groups, a server message only one
// for EncodeMessage.
template bool EncodableMessage(const HelloMsg&);
template bool EncodableMessage(const JoinLobbyMsg&);
template bool EncodableMessage(const CreateRoomMsg&);
template bool EncodableMessage(const JoinRoomMsg&);
template bool EncodableMessage(const JoinRandomMsg&);
template bool EncodableMessage(const UpdateRoomMsg&);
template bool EncodableMessage(const SetPlayerPropsMsg&);
template bool EncodableMessage(const InstantiateMsg&);
template bool EncodableMessage(const DestroyMsg&);
template bool EncodableMessage(const RequestOwnershipMsg&);
template bool EncodableMessage(const RpcMsg&);
template bool EncodableMessage(const StreamMsg&);
template bool EncodableMessage(const PingMsg&);
template bool EncodableMessage(const FindFriendsMsg&);

void EncodeTo(WireWriter& w, const ClientMessage& m) {
    EncodeVariant(w, m, kClientTypes);
}
void EncodeTo(WireWriter& w, const ServerMessage& m) {
    EncodeVariant(w, m, kServerTypes);
}

Bytes Encode(const ClientMessage& m) {
    WireWriter w;
    EncodeTo(w, m);
    return w.Take();
}

Bytes Encode(const ServerMessage& m) {
    WireWriter w;
    EncodeTo(w, m);
    return w.Take();
}

std::optional<ClientMessage> DecodeClientMessage(std::span<const uint8_t> bytes) {
    return DecodeVariant<ClientMessage>(bytes, kClientTypes);
}

std::optional<ServerMessage> DecodeServerMessage(std::span<const uint8_t> bytes) {
    return DecodeVariant<ServerMessage>(bytes, kServerTypes);
}

namespace {

// Gives the size of the fields without a type byte, and builds no buffer.
template <typename T>
size_t MeasureFields(const T& part) {
    Measure m;
    Fields(m, const_cast<T&>(part));
    return m.n;
}

}  // namespace

// A room row, a spawn and a player are parts of messages, so these three sizes leave out the type
// byte.
size_t EncodedSize(const RoomInfo& info) {
    return MeasureFields(info);
}
size_t EncodedSize(const ObjectSpawn& spawn) {
    return MeasureFields(spawn);
}
size_t EncodedSize(const PlayerInfo& player) {
    return MeasureFields(player);
}
// The 1 is the type byte: a PingMsg measures 1 + 4 = 5 bytes, and a PongMsg, in the overload
// below, 1 + 4 + 4 = 9.
size_t EncodedSize(const ClientMessage& m) {
    return std::visit([](const auto& msg) { return 1 + MeasureFields(msg); }, m);
}
size_t EncodedSize(const ServerMessage& m) {
    return std::visit([](const auto& msg) { return 1 + MeasureFields(msg); }, m);
}

// Tests the limits of the field lists, not the total size; a message can pass and still exceed a
// server's maxMessageBytes, which EncodedSize can be compared with.
bool Encodable(const ClientMessage& m) {
    return std::visit([](const auto& msg) { return EncodableMessage(msg); }, m);
}

}  // namespace relay
