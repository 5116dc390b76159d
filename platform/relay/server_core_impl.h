#pragma once
// Internal state of ServerCore, shared by its source files. Not part of the
// library's interface.

#include "platform/relay/messages.h"
#include "platform/relay/server_core.h"

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace relay {

struct World;
struct Room;

struct Connection {
    ConnId id = 0;
    bool welcomed = false;
    bool closed = false;  // forgotten; kept alive only until the current call returns
    std::string userId;
    std::string origin;  // the peer's address, when the transport knows it
    bool guest = false;  // no user id was presented; the server made one
    World* world = nullptr;
    bool inLobby = false;
    Room* room = nullptr;
    int32_t actor = 0;
    uint64_t lastHeardMs = 0;
    uint64_t rateWindowStartMs = 0;
    uint32_t rateCount = 0;
    uint32_t badCount = 0;
};

struct Member {
    int32_t actor = 0;
    ConnId conn = 0;
    std::string nickname;
    std::string userId;
    Properties properties;
    size_t propertyBytes = 2;  // the table as encoded
    uint32_t liveObjects = 0;  // objects this player created that still exist
};

struct NetObject {
    ObjectSpawn spawn;
    int32_t creator = 0;
    int32_t owner = 0;
    uint64_t seq = 0;
    bool hasStream = false;
    ValueArray lastStream;
    size_t spawnBytes = 0;   // the spawn as encoded
    size_t streamBytes = 2;  // lastStream as encoded
};

struct Room {
    std::string name;
    World* world = nullptr;
    uint64_t seq = 0;                   // creation order within the server
    RoomSetup setup;                    // properties and flags as they are now
    std::map<int32_t, Member> members;  // by actor, so the lowest is first
    int32_t nextActor = 1;
    int32_t master = 0;
    std::map<int32_t, NetObject> objects;       // by view id
    std::map<uint64_t, int32_t> creationOrder;  // object seq -> view id
    uint64_t nextObjectSeq = 1;
    uint64_t emptySinceMs = 0;
    size_t propertyBytes = 2;  // setup.properties as encoded
    size_t objectBytes = 0;    // every live object's spawn and last stream
    std::string creatorKey;    // whose room budget it counts against
};

struct World {
    std::string appId;
    std::string gameVersion;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
    std::map<uint64_t, Room*> byAge;
    std::set<ConnId> lobby;
    std::unordered_map<std::string, std::set<ConnId>> online;  // user id -> connections
    size_t connections = 0;
    bool lobbyDirty = false;
    uint64_t lastLobbyPushMs = 0;
};

class ServerCore::Impl {
public:
    Impl(ServerConfig config, ServerOutput& output, ServerClock clock);

    // server_core.cpp: connections, limits, handshake, dispatch, time
    void OnConnect(ConnId id, std::string_view origin);
    void OnReceive(ConnId id, Channel channel, std::span<const uint8_t> bytes);
    void OnDisconnect(ConnId id);
    void OnTransportClose(ConnId id, DisconnectCause cause, const std::string& reason);
    void Tick();
    void Shutdown();
    uint32_t ServerTimeMs() const;

    // server_rooms.cpp: lobby, matchmaking, membership, properties, friends
    void HandleJoinLobby(Connection& c);
    void HandleCreate(Connection& c, CreateRoomMsg& m);
    void HandleJoin(Connection& c, JoinRoomMsg& m);
    void HandleJoinRandom(Connection& c, JoinRandomMsg& m);
    void HandleUpdateRoom(Connection& c, UpdateRoomMsg& m);
    void HandleSetPlayerProps(Connection& c, SetPlayerPropsMsg& m);
    void HandleFindFriends(Connection& c, FindFriendsMsg& m);
    void LeaveRoom(Connection& c);
    void RoomBecameEmpty(Room& room);  // destroyed now, or kept for its time-to-live
    void ExpireRooms();
    void PushLobbies(bool force);
    RoomListMsg BuildRoomList(const World& w) const;

    // server_objects.cpp: network objects, ownership, calls, streams
    void HandleInstantiate(Connection& c, InstantiateMsg& m);
    void HandleDestroy(Connection& c, const DestroyMsg& m);
    void HandleOwnership(Connection& c, const RequestOwnershipMsg& m);
    void HandleRpc(Connection& c, RpcMsg& m);
    void HandleStream(Connection& c, StreamMsg& m);
    ObjectCreatedMsg Replay(const NetObject& o) const;
    void ForgetObject(Room& room, std::map<int32_t, NetObject>::iterator it);

    // Shared helpers.
    // Encodes once, straight from the message (no variant copy), for every receiver.
    template <typename M>
    void SendMany(std::span<const ConnId> to, const M& m, Channel ch = Channel::Reliable) {
        if (to.empty()) return;
        scratch_.bytes().clear();
        EncodeMessage(scratch_, m);
        stats_.deliveries += to.size();
        out_.Send(to, ch, scratch_.bytes());
    }
    template <typename M>
    void Send(ConnId to, const M& m, Channel ch = Channel::Reliable) {
        SendMany(std::span<const ConnId>(&to, 1), m, ch);
    }
    // Every member of the room, optionally without one actor.
    std::span<const ConnId> MembersOf(const Room& room, int32_t except = 0);
    void Bad(Connection& c, const char* what);
    void CloseConnection(Connection& c, DisconnectCause cause, const std::string& reason);
    void Forget(Connection& c);
    Room* FindLiveRoom(World& w, const std::string& name);
    void DestroyRoom(Room& room);
    void JoinExisting(Connection& c, Room& room, JoinAs& as, JoinOp op);
    bool PlayerPropertiesFit(const Properties& p) const;
    void AddMemberAndAnnounce(Connection& c, Room& room, JoinAs& as, bool created);
    std::string RandomName(const char* prefix);
    // The budget a connection's rooms count against: its user, or for a guest
    // its address (a guest's id is new on every connection).
    std::string CreatorKey(const Connection& c) const;
    void Retain(size_t added, size_t removed) { retainedBytes_ += added - removed; }
    void MarkLobbyDirty(World& w) { w.lobbyDirty = true; }
    uint64_t Now() const { return clock_.nowMs(); }

    ServerConfig config_;
    ServerOutput& out_;
    ServerClock clock_;
    uint64_t startMs_ = 0;
    uint64_t lastTimeoutScanMs_ = 0;
    std::mt19937_64 rng_;
    uint64_t nextRoomSeq_ = 1;

    std::unordered_map<ConnId, std::unique_ptr<Connection>> conns_;
    std::vector<std::unique_ptr<Connection>> graveyard_;  // closed during the current call
    std::map<std::pair<std::string, std::string>, std::unique_ptr<World>> worlds_;
    std::set<Room*> emptyRooms_;
    Room* keepAlive_ = nullptr;  // a room that must survive becoming empty for a moment
    ServerStats stats_;
    size_t retainedBytes_ = 0;
    std::unordered_map<std::string, size_t> roomsByCreator_;
    std::unordered_map<std::string, size_t> connectionsByOrigin_;
    WireWriter scratch_;
    std::vector<ConnId> targets_;
};

}  // namespace relay
