// Lobby, matchmaking, room membership, properties and friend lookup.

#include "platform/core/log.h"
#include "platform/relay/matchmaking.h"
#include "platform/relay/server_core_impl.h"

#include <algorithm>

namespace relay {
namespace {

// Turns lobby, matchmaking, room, property and friend requests into changes on the World, Room and
// Member records, then sends the results through Send and SendMany. A create or join that is
// accepted ends in AddMemberAndAnnounce, and LeaveRoom undoes it; a room left empty goes through
// RoomBecameEmpty to DestroyRoom, at once or later through ExpireRooms. Byte totals are adjusted
// with Retain wherever a table appears, changes or goes. Changes that the lobby can see only set a
// dirty flag, which PushLobbies later turns into one list per world.
bool TouchesLobby(const Room& room, const Properties& delta) {
    const auto& keys = room.setup.lobbyKeys;
    for (const auto& [k, v] : delta)
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) return true;
    return false;
}

// Counts distinct keys only: with `now` holding a and b, a delta of b and c gives 3. A delta entry
// is never taken as a removal.
size_t KeysAfterMerge(const Properties& now, const Properties& delta) {
    size_t n = now.size();
    for (const auto& [k, v] : delta)
        if (!now.count(k)) ++n;
    return n;
}

// The encoded size of `now` once `delta` is merged in, from the size it has.
size_t BytesAfterMerge(const Properties& now, size_t nowBytes, const Properties& delta) {
    // `nowBytes` must be the exact encoded size of `now`, since only the differences are applied.
    // A 40-byte table whose one changed value goes from 6 to 9 bytes comes out at 43.
    size_t n = nowBytes;
    for (const auto& [k, v] : delta) {
        auto it = now.find(k);
        if (it == now.end())
            n += EncodedStringSize(k) + EncodedSize(v);
        else
            n = n - EncodedSize(it->second) + EncodedSize(v);
    }
    return n;
}

PlayerInfo InfoOf(const Member& m) {
    return {m.actor, m.nickname, m.userId, m.properties};
}

// The result points into the room's own setup, so it is for immediate use and must not outlive the
// room.
RoomFacts FactsOf(const Room& r) {
    return {r.setup.visible,    r.setup.open,        r.members.size(),
            r.setup.maxPlayers, &r.setup.properties, &r.setup.lobbyKeys};
}

}  // namespace

// Joining twice is harmless: the set holds the id once and the client just gets a fresh list.
void ServerCore::Impl::HandleJoinLobby(Connection& c) {
    if (c.room) return Bad(c, "lobby join from inside a room");
    c.inLobby = true;
    c.world->lobby.insert(c.id);
    Send(c.id, LobbyJoinedMsg{});
    // The newcomer gets the list at once; the others keep their own schedule.
    Send(c.id, BuildRoomList(*c.world));
}

RoomListMsg ServerCore::Impl::BuildRoomList(const World& w) const {
    const ServerLimits& lim = config_.limits;
    RoomListMsg list;
    size_t bytes = 1 + 2;  // type byte and room count
    // Keyed by creation sequence, so the oldest rooms are listed first and win when the limits
    // bite. Hidden rooms don't count towards the room limit; closed rooms and empty ones still
    // being kept are listed.
    for (const auto& [seq, room] : w.byAge) {
        if (list.rooms.size() >= lim.maxLobbyRooms) break;
        if (!room->setup.visible) continue;
        RoomInfo info{room->name,
                      static_cast<uint8_t>(room->members.size()),
                      room->setup.maxPlayers,
                      room->setup.open,
                      {}};
        for (const auto& k : room->setup.lobbyKeys) {
            auto it = room->setup.properties.find(k);
            // A lobby key the room has no value for is simply absent from the entry.
            if (it != room->setup.properties.end()) info.lobbyProperties.insert(*it);
        }
        // The push has to reach every lobby client in one message: a room that
        // would take it over its budget is left out, and smaller ones still fit.
        size_t size = EncodedSize(info);
        // With a budget of 100 and 80 used, a 30-byte room is passed over, but a later 15-byte one
        // still goes in, making 95.
        if (bytes + size > lim.maxLobbyListBytes) continue;
        bytes += size;
        list.rooms.push_back(std::move(info));
    }
    return list;
}

void ServerCore::Impl::PushLobbies(bool force) {
    uint64_t now = Now();
    for (auto& [key, w] : worlds_) {
        if (!w->lobbyDirty) continue;
        // The dirty flag stays set while the interval runs, so several changes merge into one
        // push. With an interval of 1000 and a last push at 5000, a change at 5300 waits for the
        // first call at 6000 or later, unless forced.
        if (!force && now - w->lastLobbyPushMs < config_.limits.lobbyUpdateIntervalMs) continue;
        w->lobbyDirty = false;
        w->lastLobbyPushMs = now;
        // The flag can be cleared with nobody listening, because HandleJoinLobby builds a current
        // list for each newcomer.
        if (w->lobby.empty()) continue;
        std::vector<ConnId> to(w->lobby.begin(), w->lobby.end());
        SendMany(to, BuildRoomList(*w));
    }
}

// Looks a room up by name and destroys it on the spot if its empty time has run out, so an expired
// room can't be joined or block its name while it waits for ExpireRooms.
Room* ServerCore::Impl::FindLiveRoom(World& w, const std::string& name) {
    auto it = w.rooms.find(name);
    if (it == w.rooms.end()) return nullptr;
    Room& r = *it->second;
    if (r.members.empty() && Now() - r.emptySinceMs >= r.setup.emptyRoomTtlMs) {
        DestroyRoom(r);
        return nullptr;
    }
    return &r;
}

// Removes the room from every index and gives back its budgets. The room reference is dead
// afterwards, and so is its world if that had no connections and no other room.
void ServerCore::Impl::DestroyRoom(Room& room) {
    World& w = *room.world;
    size_t held = room.propertyBytes + room.objectBytes;
    // Normally the room is empty here, but any members still in it have their tables released too.
    for (const auto& [actor, m] : room.members) held += m.propertyBytes;
    Retain(0, held);
    auto owner = roomsByCreator_.find(room.creatorKey);
    if (owner != roomsByCreator_.end() && --owner->second == 0) roomsByCreator_.erase(owner);
    // Both containers hold raw pointers to the room, so they must drop them before the owning
    // entry in w.rooms is erased.
    emptyRooms_.erase(&room);
    w.byAge.erase(room.seq);
    MarkLobbyDirty(w);
    w.rooms.erase(room.name);  // room is gone from here on
    if (w.connections == 0 && w.rooms.empty()) worlds_.erase({w.appId, w.gameVersion});
}

void ServerCore::Impl::ExpireRooms() {
    uint64_t now = Now();
    // Collected first because DestroyRoom erases from emptyRooms_, which would invalidate the
    // loop's iterator.
    std::vector<Room*> expired;
    for (Room* r : emptyRooms_)
        if (now - r->emptySinceMs >= r->setup.emptyRoomTtlMs) expired.push_back(r);
    for (Room* r : expired) DestroyRoom(*r);
}

void ServerCore::Impl::HandleCreate(Connection& c, CreateRoomMsg& m) {
    if (c.room) return Bad(c, "create from inside a room");
    const ServerLimits& lim = config_.limits;
    RoomSetup& s = m.setup;
    // Zero asks for the server's maximum; it is replaced before the range check and before the
    // setup is stored.
    if (s.maxPlayers == 0) s.maxPlayers = lim.maxPlayersPerRoom;
    const size_t propertyBytes = EncodedSize(s.properties);
    if (s.maxPlayers > lim.maxPlayersPerRoom || s.properties.size() > lim.maxProperties ||
        propertyBytes > lim.maxRoomPropertiesBytes || !PlayerPropertiesFit(m.player.properties)) {
        Send(c.id, JoinFailedMsg{JoinOp::Create, code::kInvalidRequest});
        return;
    }
    std::string creator = CreatorKey(c);
    // The budget counts rooms that still exist, including empty ones waiting out their
    // time-to-live, whether or not the creator is still inside.
    if (auto held = roomsByCreator_.find(creator);
        held != roomsByCreator_.end() && held->second >= lim.maxRoomsPerUser) {
        engine::Log::Debugf("relay: connection {}: create refused, {} rooms of its own still exist",
                            c.id, held->second);
        Send(c.id, JoinFailedMsg{JoinOp::Create, code::kInvalidRequest});
        return;
    }
    // A longer time-to-live than allowed is shortened silently rather than refused.
    s.emptyRoomTtlMs = std::min(s.emptyRoomTtlMs, lim.maxEmptyRoomTtlMs);
    World& w = *c.world;
    if (s.name.empty()) {
        do {
            s.name = RandomName("");
        } while (w.rooms.count(s.name));
    } else if (FindLiveRoom(w, s.name)) {
        Send(c.id, JoinFailedMsg{JoinOp::Create, code::kRoomNameTaken});
        return;
    }
    auto room = std::make_unique<Room>();
    room->name = s.name;
    room->world = &w;
    room->seq = nextRoomSeq_++;
    room->setup = std::move(s);
    room->propertyBytes = propertyBytes;
    room->creatorKey = std::move(creator);
    ++roomsByCreator_[room->creatorKey];
    Retain(propertyBytes, 0);
    // Taken before the unique_ptr moves into the map; the Room itself stays where it is on the
    // heap, so this reference and the byAge pointer remain valid.
    Room& r = *room;
    w.byAge.emplace(r.seq, &r);
    w.rooms.emplace(r.name, std::move(room));
    // The room has no members yet, so the creator becomes actor 1 and master.
    AddMemberAndAnnounce(c, r, m.player, true);
}

void ServerCore::Impl::HandleJoin(Connection& c, JoinRoomMsg& m) {
    if (c.room) return Bad(c, "join from inside a room");
    Room* r = FindLiveRoom(*c.world, m.name);
    if (!r) {
        Send(c.id, JoinFailedMsg{JoinOp::Join, code::kRoomMissing});
        return;
    }
    JoinExisting(c, *r, m.player, JoinOp::Join);
}

void ServerCore::Impl::HandleJoinRandom(Connection& c, JoinRandomMsg& m) {
    if (c.room) return Bad(c, "random join from inside a room");
    // Tries rooms oldest first. The first match settles the request, even if JoinExisting then
    // refuses it. Returning right away also matters because JoinExisting can destroy the room and
    // so change byAge under this loop.
    for (const auto& [seq, room] : c.world->byAge) {
        if (MatchesRandomJoin(FactsOf(*room), m.expected, m.expectedMaxPlayers)) {
            JoinExisting(c, *room, m.player, JoinOp::Random);
            return;
        }
    }
    Send(c.id, JoinFailedMsg{JoinOp::Random, code::kRandomJoinFailed});
}

// Checks key count and encoded size. Create and join both call it before touching any state, so a
// refusal leaves nothing to undo.
bool ServerCore::Impl::PlayerPropertiesFit(const Properties& p) const {
    return p.size() <= config_.limits.maxProperties &&
           EncodedSize(p) <= config_.limits.maxPlayerPropertiesBytes;
}

// Refusals that don't depend on the member count come first, so a join with oversized properties
// or to a closed room doesn't cost the user the older connection.
void ServerCore::Impl::JoinExisting(Connection& c, Room& room, JoinAs& as, JoinOp op) {
    if (!PlayerPropertiesFit(as.properties)) {
        Send(c.id, JoinFailedMsg{op, code::kInvalidRequest});
        return;
    }
    if (!room.setup.open) {
        Send(c.id, JoinFailedMsg{op, code::kRoomClosed});
        return;
    }
    // The same user already inside is a connection that has not timed out
    // yet: it leaves first, with the usual leave handling.
    // The room is kept even if that leaves it empty: it is about to get the
    // same user back.
    for (auto& [actor, member] : room.members) {
        if (member.userId == c.userId) {
            auto old = conns_.find(member.conn);
            if (old != conns_.end()) {
                // While this is set, LeaveRoom skips RoomBecameEmpty for this room; otherwise a
                // room with no time-to-live would be destroyed while `room` is still in use here.
                keepAlive_ = &room;
                CloseConnection(*old->second, DisconnectCause::Replaced, "same user joined again");
                keepAlive_ = nullptr;
            }
            // Closing the old connection can erase the member this loop stands on, so the
            // iteration must not continue.
            break;
        }
    }
    // Checked after the replacement, so a user rejoining a full 4-player room takes the place just
    // freed. Actor numbers are not reused, so a room can also run out of them.
    if (room.members.size() >= room.setup.maxPlayers || room.nextActor > kMaxActor) {
        Send(c.id, JoinFailedMsg{op, code::kRoomFull});
        // Does the step LeaveRoom skipped because of keepAlive_. It may destroy the room, so
        // nothing may use it afterwards.
        if (room.members.empty()) RoomBecameEmpty(room);  // the replaced player was the last
        return;
    }
    AddMemberAndAnnounce(c, room, as, false);
}

// Shared last step of create and join. It does no checks itself: the callers must have settled
// limits, capacity and that `c` is in no room.
void ServerCore::Impl::AddMemberAndAnnounce(Connection& c, Room& room, JoinAs& as, bool created) {
    if (c.inLobby) {
        c.inLobby = false;
        c.world->lobby.erase(c.id);
    }
    Member m;
    m.actor = room.nextActor++;
    m.conn = c.id;
    m.nickname = std::move(as.nickname);
    m.userId = c.userId;
    m.properties = std::move(as.properties);
    m.propertyBytes = EncodedSize(m.properties);
    Retain(m.propertyBytes, 0);
    // True for a new room and for one that was kept while empty. Taking it out of emptyRooms_
    // stops ExpireRooms from destroying it with a player inside.
    if (room.members.empty()) {
        room.master = m.actor;
        emptyRooms_.erase(&room);
    }
    c.room = &room;
    c.actor = m.actor;
    // Built before `m` is moved into the map, for the announcement to the others at the end.
    PlayerInfo info = InfoOf(m);
    room.members.emplace(m.actor, std::move(m));

    RoomJoinedMsg joined;
    joined.created = created;
    joined.room = room.setup;
    joined.room.name = room.name;
    joined.localActor = c.actor;
    joined.masterActor = room.master;
    // The joiner is already a member, so its own entry is in the list.
    for (const auto& [actor, member] : room.members) joined.players.push_back(InfoOf(member));
    Send(c.id, joined);
    // The joiner learns every live object, in creation order, before any live traffic.
    for (const auto& [seq, viewId] : room.creationOrder)
        Send(c.id, Replay(room.objects.at(viewId)));
    SendMany(MembersOf(room, c.actor), PlayerEnteredMsg{std::move(info)});
    MarkLobbyDirty(*room.world);
}

// Requires c.room to be set. The room may be destroyed by the time this returns.
void ServerCore::Impl::LeaveRoom(Connection& c) {
    Room& room = *c.room;
    int32_t actor = c.actor;
    c.room = nullptr;
    c.actor = 0;
    if (auto m = room.members.find(actor); m != room.members.end()) {
        Retain(0, m->second.propertyBytes);
        room.members.erase(m);
    }
    // Members are ordered by actor number, so the lowest one left takes over: if master 1 leaves
    // actors 3 and 5, 3 becomes master. 0 means nobody is left.
    if (room.master == actor) room.master = room.members.empty() ? 0 : room.members.begin()->first;
    // Same order as every client applies it: the leaver's player objects go,
    // the room objects it owned fall back to no owner.
    for (auto it = room.objects.begin(); it != room.objects.end();) {
        NetObject& o = it->second;
        if (!o.spawn.roomObject && o.creator == actor) {
            // ForgetObject erases this entry, so the next position has to be saved first.
            auto next = std::next(it);
            ForgetObject(room, it);
            it = next;
            continue;
        }
        // With no owner, a room object is driven by whoever is master. Room objects the leaver
        // created stay in the room.
        if (o.owner == actor) o.owner = 0;
        ++it;
    }
    SendMany(MembersOf(room), PlayerLeftMsg{actor, room.master});
    MarkLobbyDirty(*room.world);
    // Must stay last, since it can free the room.
    if (room.members.empty() && &room != keepAlive_) RoomBecameEmpty(room);
}

void ServerCore::Impl::RoomBecameEmpty(Room& room) {
    if (room.setup.emptyRoomTtlMs == 0) {
        DestroyRoom(room);
    } else {
        // Starts the countdown: with a time-to-live of 5000, a room emptied at 12000 can be
        // destroyed from 17000 on, unless someone joins before.
        room.emptySinceMs = Now();
        emptyRooms_.insert(&room);
    }
}

void ServerCore::Impl::HandleUpdateRoom(Connection& c, UpdateRoomMsg& m) {
    if (!c.room) return Bad(c, "room update outside a room");
    Room& room = *c.room;
    const ServerLimits& lim = config_.limits;
    if (KeysAfterMerge(room.setup.properties, m.delta) > lim.maxProperties)
        return CloseConnection(c, DisconnectCause::PropertyLimit,
                               fmt::format("room properties over {} keys", lim.maxProperties));
    // Both limits are tested on the would-be result, so a delta that goes over closes the sender
    // without changing the room.
    size_t bytes = BytesAfterMerge(room.setup.properties, room.propertyBytes, m.delta);
    if (bytes > lim.maxRoomPropertiesBytes)
        return CloseConnection(
            c, DisconnectCause::PropertyLimit,
            fmt::format("room properties over {} bytes", lim.maxRoomPropertiesBytes));
    MergeProperties(room.setup.properties, m.delta);
    // Also right when the table shrinks: the unsigned difference wraps, and adding it wraps back
    // to the correct total.
    Retain(bytes, room.propertyBytes);
    room.propertyBytes = bytes;
    // Has to run before the delta is moved into the echo below.
    bool listed = TouchesLobby(room, m.delta);
    if (m.flags & kRoomFlagOpen) {
        // Setting a flag to the value it already has doesn't trigger a lobby push.
        listed |= room.setup.open != m.open;
        room.setup.open = m.open;
    }
    if (m.flags & kRoomFlagVisible) {
        listed |= room.setup.visible != m.visible;
        room.setup.visible = m.visible;
    }
    if (listed) MarkLobbyDirty(*room.world);
    RoomUpdatedMsg echo{c.actor, std::move(m.delta), m.flags, m.open, m.visible};
    // The sender is included, so every member gets the change from the server in the same order.
    SendMany(MembersOf(room), echo);
}

void ServerCore::Impl::HandleSetPlayerProps(Connection& c, SetPlayerPropsMsg& m) {
    if (!c.room) return Bad(c, "player properties outside a room");
    // Relies on c.room and c.actor being set and cleared together with the member entry; `at`
    // would throw otherwise.
    Member& me = c.room->members.at(c.actor);
    const ServerLimits& lim = config_.limits;
    if (KeysAfterMerge(me.properties, m.delta) > lim.maxProperties)
        return CloseConnection(c, DisconnectCause::PropertyLimit,
                               fmt::format("player properties over {} keys", lim.maxProperties));
    size_t bytes = BytesAfterMerge(me.properties, me.propertyBytes, m.delta);
    if (bytes > lim.maxPlayerPropertiesBytes)
        return CloseConnection(
            c, DisconnectCause::PropertyLimit,
            fmt::format("player properties over {} bytes", lim.maxPlayerPropertiesBytes));
    MergeProperties(me.properties, m.delta);
    Retain(bytes, me.propertyBytes);
    me.propertyBytes = bytes;
    // No lobby push is needed, because the room list carries no player properties.
    SendMany(MembersOf(*c.room), PlayerPropsChangedMsg{c.actor, std::move(m.delta)});
}

// Answers one entry per requested id, in request order. Only the caller's own world is searched,
// so a user connected under another app id or game version shows as offline.
void ServerCore::Impl::HandleFindFriends(Connection& c, FindFriendsMsg& m) {
    if (c.room) return Bad(c, "friend lookup from inside a room");
    FriendListMsg reply;
    for (auto& id : m.userIds) {
        FriendInfo f;
        f.userId = std::move(id);
        auto on = c.world->online.find(f.userId);
        if (on != c.world->online.end()) {
            f.online = true;
            // A user can have several connections; the first one found in a room supplies the
            // name. If none is in a room, the friend is online only.
            for (ConnId cid : on->second) {
                // `at` needs each id in `online` to have a live connection, so a forgotten
                // connection must leave both maps.
                const Connection& other = *conns_.at(cid);
                if (other.room) {
                    f.inRoom = true;
                    f.roomName = other.room->name;
                    break;
                }
            }
        }
        reply.friends.push_back(std::move(f));
    }
    Send(c.id, reply);
}

}  // namespace relay
