// Network objects, ownership, remote calls and state streams.

#include "platform/core/log.h"
#include "platform/relay/server_core_impl.h"

namespace relay {
namespace {

// Who may drive an object right now: its owner while present, else the master.
int32_t Controller(const Room& room, const NetObject& o) {
    if (o.owner != 0 && room.members.count(o.owner)) return o.owner;
    return room.master;
}

}  // namespace

ObjectCreatedMsg ServerCore::Impl::Replay(const NetObject& o) const {
    return {o.spawn, o.creator, o.owner, o.hasStream, o.lastStream};
}

void ServerCore::Impl::ForgetObject(Room& room, std::map<int32_t, NetObject>::iterator it) {
    auto creator = room.members.find(it->second.creator);
    if (creator != room.members.end() && creator->second.liveObjects > 0)
        --creator->second.liveObjects;
    size_t bytes = it->second.spawnBytes + it->second.streamBytes;
    room.objectBytes -= bytes;
    Retain(0, bytes);
    room.creationOrder.erase(it->second.seq);
    room.objects.erase(it);
}

void ServerCore::Impl::HandleInstantiate(Connection& c, InstantiateMsg& m) {
    if (!c.room) return Bad(c, "instantiate outside a room");
    Room& room = *c.room;
    ObjectSpawn& s = m.spawn;
    bool idOk = s.roomObject ? (IsRoomViewId(s.viewId) && c.actor == room.master)
                             : IsPlayerViewIdOf(s.viewId, c.actor);
    if (!idOk) {
        Send(c.id, ObjectRejectedMsg{s.viewId});
        return Bad(c, s.roomObject ? "room object from a non-master or with a bad id"
                                   : "player object with another actor's id");
    }
    if (room.objects.count(s.viewId)) {
        // An id taken by a create that reached us first: the sender drops its copy.
        Send(c.id, ObjectRejectedMsg{s.viewId});
        return;
    }
    Member& me = room.members.at(c.actor);
    const ServerLimits& lim = config_.limits;
    if (me.liveObjects >= lim.maxObjectsPerClient)
        return CloseConnection(c, DisconnectCause::ObjectLimit,
                               fmt::format("more than {} objects", lim.maxObjectsPerClient));
    if (room.objects.size() >= lim.maxObjectsPerRoom)
        return CloseConnection(c, DisconnectCause::ObjectLimit,
                               fmt::format("room over {} objects", lim.maxObjectsPerRoom));
    // Every joiner is sent every live object: the room's objects stay within
    // a byte budget so that replay does too.
    const size_t spawnBytes = EncodedSize(s), streamBytes = EncodedSize(ValueArray{});
    if (room.objectBytes + spawnBytes + streamBytes > lim.maxRoomObjectBytes)
        return CloseConnection(c, DisconnectCause::ObjectLimit,
                               fmt::format("room objects over {} bytes", lim.maxRoomObjectBytes));
    NetObject o;
    o.spawnBytes = spawnBytes;
    o.streamBytes = streamBytes;
    room.objectBytes += spawnBytes + streamBytes;
    Retain(spawnBytes + streamBytes, 0);
    o.creator = c.actor;
    o.owner = s.roomObject ? 0 : c.actor;
    o.seq = room.nextObjectSeq++;
    o.spawn = std::move(s);
    ++me.liveObjects;
    room.creationOrder.emplace(o.seq, o.spawn.viewId);
    auto [it, inserted] = room.objects.emplace(o.spawn.viewId, std::move(o));
    SendMany(MembersOf(room, c.actor), Replay(it->second));
}

void ServerCore::Impl::HandleDestroy(Connection& c, const DestroyMsg& m) {
    if (!c.room) return Bad(c, "destroy outside a room");
    Room& room = *c.room;
    auto it = room.objects.find(m.viewId);
    if (it == room.objects.end()) return;  // already gone: destroy is idempotent
    const NetObject& o = it->second;
    bool allowed = o.owner == c.actor || (o.spawn.roomObject && c.actor == room.master);
    if (!allowed) {
        // The sender removed its copy already; give it back so it matches everyone else.
        Send(c.id, Replay(o));
        return;
    }
    ForgetObject(room, it);
    SendMany(MembersOf(room, c.actor), ObjectDestroyedMsg{m.viewId});
}

void ServerCore::Impl::HandleOwnership(Connection& c, const RequestOwnershipMsg& m) {
    if (!c.room) return Bad(c, "ownership request outside a room");
    Room& room = *c.room;
    auto it = room.objects.find(m.viewId);
    if (it == room.objects.end()) return;  // destroyed meanwhile
    if (!it->second.spawn.roomObject) return Bad(c, "ownership request for a player object");
    // Granted in arrival order without asking the owner; the broadcast is
    // what changes the owner everywhere, the requester included.
    it->second.owner = c.actor;
    SendMany(MembersOf(room), OwnerChangedMsg{m.viewId, c.actor});
}

void ServerCore::Impl::HandleRpc(Connection& c, RpcMsg& m) {
    if (!c.room) return Bad(c, "remote call outside a room");
    Room& room = *c.room;
    if (!room.objects.count(m.viewId)) return;  // unknown view: dropped
    RpcDeliveryMsg d{m.viewId, std::move(m.method), c.actor, c.actor == room.master,
                     std::move(m.args)};
    switch (m.target) {
        case TargetKind::All:  // the sender ran its own copy already
        case TargetKind::Others:
            SendMany(MembersOf(room, c.actor), d);
            break;
        case TargetKind::Master: {
            auto master = room.members.find(room.master);
            if (master != room.members.end()) Send(master->second.conn, d);
            break;
        }
        case TargetKind::Player: {
            auto to = room.members.find(m.targetActor);
            if (to != room.members.end()) Send(to->second.conn, d);
            break;
        }
    }
}

void ServerCore::Impl::HandleStream(Connection& c, StreamMsg& m) {
    if (!c.room) return Bad(c, "stream outside a room");
    Room& room = *c.room;
    auto it = room.objects.find(m.viewId);
    if (it == room.objects.end()) return;
    NetObject& o = it->second;
    // Only the controller's stream counts; a stale one from a former owner is dropped.
    if (Controller(room, o) != c.actor) return;
    const size_t bytes = EncodedSize(m.payload);
    const uint32_t budget = config_.limits.maxRoomObjectBytes;
    if (room.objectBytes - o.streamBytes + bytes > budget)
        return CloseConnection(c, DisconnectCause::ObjectLimit,
                               fmt::format("room objects over {} bytes", budget));
    StreamDeliveryMsg d{m.viewId, c.actor, std::move(m.payload)};
    SendMany(MembersOf(room, c.actor), d, Channel::Unreliable);
    o.hasStream = true;
    o.lastStream = std::move(d.payload);  // kept for whoever joins next
    room.objectBytes = room.objectBytes - o.streamBytes + bytes;
    Retain(bytes, o.streamBytes);
    o.streamBytes = bytes;
}

}  // namespace relay
