#pragma once
// Everything that crosses the wire between the clients of one match: the
// names of the remote calls with their argument types and who may send them,
// the keys of the room and player properties, and the enumerations of the
// property builder. docs/match-protocol.md is the readable form of the
// same table; keep the two in step.

#include <optional>
#include <span>
#include <string_view>

#include "platform/relay/value.h"

// Keys of the player table written before every connect, join and creation.
struct PlayerProperties {
    static constexpr const char* SKIN = "s";     // mounted skin id, decimal text
    static constexpr const char* ABILITY = "a";  // "value,level;value,level", no trailing ";"
    static constexpr const char* ZOMBIE = "z";   // PLAY_TYPE as an int
};

// Keys of the room table.
struct RoomProperties {
    static constexpr const char* MODE = "mode";                // int, PLAY_MODE
    static constexpr const char* OPEN = "open";                // bool
    static constexpr const char* START = "start";              // bool, TEAM_POINT rooms
    static constexpr const char* GRADE = "grade";              // int, DEFAULT rooms
    static constexpr const char* ZOMBIE = "zombie";            // int 0 or 1
    static constexpr const char* FRIEND_SORT = "friend_sort";  // bool, rooms for friends
    // bool, set by the master that spawns the match's first wave, so no
    // later master (nor a player rejoining an emptied room) spawns it again.
    static constexpr const char* WAVE = "wave";
};

// The keys the lobby lists (and a random join can filter on), in this order.
inline constexpr std::string_view kLobbyKeys[] = {"zombie", "grade", "mode", "start", "open"};

enum class PROPERTY_TYPE : int32_t {
    ZOMBIE = 0,
    MODE = 1,
    GRADE = 2,
    START = 3,
    OPEN = 4,
    FRIEND_SORT = 5
};
enum class CONNECT_TYPE : int32_t { NONE = 0, JOIN = 1, CREATE = 2, FRIEND = 3 };

// Remote-call names, exactly as sent.
namespace rpc {
inline constexpr const char* RpcDie = "RpcDie";
inline constexpr const char* RpcDamage = "RpcDamage";
inline constexpr const char* RpcBombDamage = "RpcBombDamage";
inline constexpr const char* RpcIdle = "RpcIdle";
inline constexpr const char* RpcFind = "RpcFind";
inline constexpr const char* RpcInit = "RpcInit";
inline constexpr const char* RpcActive = "RpcActive";
inline constexpr const char* RpcRoomTime = "RpcRoomTime";
inline constexpr const char* RpcTreasureTime = "RpcTreasureTime";
inline constexpr const char* RpcTeamScore = "RpcTeamScore";
inline constexpr const char* RpcShot = "RpcShot";
inline constexpr const char* RpcGrenade = "RpcGrenade";
inline constexpr const char* RpcMine = "RpcMine";
inline constexpr const char* RpcMountWeapon = "RpcMountWeapon";
inline constexpr const char* RpcDropWeapon = "RpcDropWeapon";
inline constexpr const char* RpcMountChicken = "RpcMountChicken";
inline constexpr const char* RpcDropChicken = "RpcDropChicken";
inline constexpr const char* RpcCreateDropBox = "RpcCreateDropBox";
inline constexpr const char* RpcCreateChicken = "RpcCreateChicken";
inline constexpr const char* RPCInvincibilityTime = "RPCInvincibilityTime";
inline constexpr const char* RpcRevive = "RpcRevive";
inline constexpr const char* CreateShip = "CreateShip";
inline constexpr const char* RpcTeamNumber = "RpcTeamNumber";
inline constexpr const char* RpcEmoticon = "RpcEmoticon";
inline constexpr const char* RpcChickenScore = "RpcChickenScore";
inline constexpr const char* RpcShotSimple = "RpcShotSimple";
inline constexpr const char* RpcZombieShot = "RpcZombieShot";
inline constexpr const char* DestroyItemBox = "DestroyItemBox";
inline constexpr const char* RpcGrantItemBox = "RpcGrantItemBox";
inline constexpr const char* RpcClaimDie = "RpcClaimDie";
inline constexpr const char* RpcTameZombie = "RpcTameZombie";
inline constexpr const char* RpcBoardShip = "RpcBoardShip";
inline constexpr const char* RpcShipBoarded = "RpcShipBoarded";
inline constexpr const char* RpcBlowUpMine = "RpcBlowUpMine";
inline constexpr const char* RpcDestroyMine = "RpcDestroyMine";
inline constexpr const char* RpcAIMountWeapon = "RpcAIMountWeapon";
}  // namespace rpc

// Whose calls a receiver accepts, judged by the relay's stamp on the call.
enum class RpcSender {
    ANYONE,           // per-character calls; the receiver's own rules apply
    MASTER,           // match-wide state: only the master may set it
    MASTER_OR_OWNER,  // the master, or the owner of the view the call came through
};

struct RpcSpec {
    std::string_view method;
    std::span<const relay::ValueType> args;
    RpcSender sender;
};

class MatchProtocol {
public:
    // The call of that name, or none for a name the match does not use.
    static std::optional<RpcSpec> Find(std::string_view method);
    // Every call of the match, in the protocol table's order.
    static std::span<const RpcSpec> All();
};
