/*
 * Holds one table of the match's remote calls and answers every lookup from it. Each row joins a
 * name to a span over one of the constant type arrays and to the sender it is accepted from. Find
 * copies a row out and All exposes the rows in place; either way the argument list still points at
 * the arrays here, which last for the whole run.
 */
#include "match/match_protocol.h"

#include <array>

namespace {

using T = relay::ValueType;
// Short names let a signature read as its argument list: {F, B, I, I} is float, bool, int, int.
constexpr T I = T::Int;
constexpr T F = T::Float;
constexpr T B = T::Bool;
constexpr T V = T::Vector3;

// Type and length are spelled out because an empty list gives the compiler nothing to deduce them
// from.
constexpr std::array<T, 0> kNone{};
// The length is deduced from the list, so adding a type here changes the argument count of every
// row that uses the array.
constexpr std::array kDie{I, I};
constexpr std::array kDamage{F, B, I, I};
constexpr std::array kBombDamage{F, F, V, I, I};
constexpr std::array kInit{I, I, I, I, I, I, I, B};
constexpr std::array kBool{B};
constexpr std::array kFloat{F};
constexpr std::array kInt{I};
constexpr std::array kIntInt{I, I};
constexpr std::array kFloatFloat{F, F};
constexpr std::array kShot{V, V, F, I};
constexpr std::array kGrenade{V, I, I, F};
constexpr std::array kMine{V, F, F};
constexpr std::array kDropWeapon{I, I, V};
constexpr std::array kVector{V};

using S = RpcSender;

// Match-wide state (clocks, scores, the ship, the crates) is the master's to
// set; a team number may also come from the character's own client.
const std::array<RpcSpec, 36> kTable{{
    {rpc::RpcDie, kDie, S::ANYONE},
    {rpc::RpcDamage, kDamage, S::ANYONE},
    {rpc::RpcBombDamage, kBombDamage, S::ANYONE},
    {rpc::RpcIdle, kNone, S::ANYONE},
    {rpc::RpcFind, kNone, S::ANYONE},
    {rpc::RpcInit, kInit, S::ANYONE},
    {rpc::RpcActive, kBool, S::ANYONE},
    {rpc::RpcRoomTime, kFloat, S::MASTER},
    {rpc::RpcTreasureTime, kFloat, S::MASTER},
    {rpc::RpcTeamScore, kIntInt, S::MASTER},
    {rpc::RpcShot, kShot, S::ANYONE},
    {rpc::RpcGrenade, kGrenade, S::ANYONE},
    {rpc::RpcMine, kMine, S::ANYONE},
    {rpc::RpcMountWeapon, kInt, S::ANYONE},
    {rpc::RpcDropWeapon, kDropWeapon, S::ANYONE},
    {rpc::RpcMountChicken, kNone, S::ANYONE},
    {rpc::RpcDropChicken, kFloatFloat, S::ANYONE},
    {rpc::RpcCreateDropBox, kFloatFloat, S::MASTER},
    {rpc::RpcCreateChicken, kFloatFloat, S::MASTER},
    {rpc::RPCInvincibilityTime, kFloat, S::ANYONE},
    {rpc::RpcRevive, kBool, S::ANYONE},
    {rpc::CreateShip, kInt, S::MASTER},
    {rpc::RpcTeamNumber, kInt, S::MASTER_OR_OWNER},
    {rpc::RpcEmoticon, kInt, S::ANYONE},
    {rpc::RpcChickenScore, kInt, S::ANYONE},
    {rpc::RpcShotSimple, kVector, S::ANYONE},
    {rpc::RpcZombieShot, kNone, S::ANYONE},
    {rpc::DestroyItemBox, kNone, S::ANYONE},
    {rpc::RpcGrantItemBox, kNone, S::MASTER},
    {rpc::RpcClaimDie, kDie, S::ANYONE},
    {rpc::RpcTameZombie, kInt, S::ANYONE},
    {rpc::RpcBoardShip, kInt, S::ANYONE},
    {rpc::RpcShipBoarded, kIntInt, S::MASTER},
    {rpc::RpcBlowUpMine, kNone, S::ANYONE},
    {rpc::RpcDestroyMine, kNone, S::ANYONE},
    {rpc::RpcAIMountWeapon, kIntInt, S::MASTER},
}};

}  // namespace

std::optional<RpcSpec> MatchProtocol::Find(std::string_view method) {
    // Names are compared character by character, case included: "RPCInvincibilityTime" is found,
    // "RpcInvincibilityTime" is not.
    for (const RpcSpec& spec : kTable)
        if (spec.method == method) return spec;
    return std::nullopt;
}

std::span<const RpcSpec> MatchProtocol::All() {
    return kTable;
}
