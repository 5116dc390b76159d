// Player: the receivers of the combat calls, with who may send each and
// the bounds on what a call may claim. A refused call changes nothing and
// is logged once per sender.

#include <cmath>

#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "platform/core/log.h"

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Player::RegisterCombatReceivers(NetworkView& view) {
    engine::Ref<Player> self(this);
    auto me = [self]() { return self.get(); };

    // Hits: taken only from the client that reports for the attacker, and
    // only up to what the weapon can deal.
    view.RegisterRpc<float, bool, int32_t, int32_t>(
        rpc::RpcDamage,
        [me](float power, bool head, int32_t owner, int32_t weapon, const RpcInfo& info) {
            Player* p = me();
            if (p && p->AcceptsHit(info, rpc::RpcDamage, owner, weapon, power, head, nullptr))
                p->Damage(power, head, owner, weapon);
        });
    view.RegisterRpc<float, float, glm::vec3, int32_t, int32_t>(
        rpc::RpcBombDamage, [me](float power, float range, glm::vec3 pos, int32_t owner,
                                 int32_t weapon, const RpcInfo& info) {
            Player* p = me();
            if (p && p->AcceptsHit(info, rpc::RpcBombDamage, owner, weapon, power, false, &range))
                p->Damage(power, range, pos, owner, weapon);
        });

    // Shots and throws: from the shooter's own client, in the shooter's own name.
    view.RegisterRpc<glm::vec3, glm::vec3, float, int32_t>(
        rpc::RpcShot,
        [me](glm::vec3 pos, glm::vec3 forward, float angle, int32_t owner, const RpcInfo& info) {
            Player* p = me();
            if (!p || !p->AcceptsStateCall(info)) return;
            if (owner != p->GetID()) {
                p->_claimLog.Dropped(rpc::RpcShot, info.sender, "a shot in another's name");
                return;
            }
            p->RpcShot(pos, forward, angle, owner);
        });
    view.RegisterRpc<glm::vec3, int32_t, int32_t, float>(
        rpc::RpcGrenade,
        [me](glm::vec3 pos, int32_t thrower, int32_t weapon, float radius, const RpcInfo& info) {
            Player* p = me();
            if (!p || !p->AcceptsStateCall(info)) return;
            if (thrower != p->GetID()) {
                p->_claimLog.Dropped(rpc::RpcGrenade, info.sender, "a throw in another's name");
                return;
            }
            p->RpcGrenade(pos, thrower, weapon, radius);
        });
    view.RegisterRpc<glm::vec3, float, float>(
        rpc::RpcMine, [me](glm::vec3 pos, float power, float radius, const RpcInfo& info) {
            Player* p = me();
            if (p && NetworkManager::IsMasterClient() && p->AcceptsStateCall(info))
                p->RpcMine(pos, power, radius);
        });
    view.RegisterRpc<int32_t, int32_t, glm::vec3>(
        rpc::RpcDropWeapon, [me](int32_t id, int32_t ammo, glm::vec3 pos, const RpcInfo& info) {
            Player* p = me();
            if (p && NetworkManager::IsMasterClient() && p->AcceptsStateCall(info))
                p->RpcDropWeapon(id, ammo, pos, info);
        });

    // The chicken.
    view.RegisterRpc<>(rpc::RpcMountChicken, [me](const RpcInfo& info) {
        Player* p = me();
        if (p && p->AcceptsStateCall(info)) p->MountChicken();
    });
    view.RegisterRpc<float, float>(
        rpc::RpcDropChicken, [me](float x, float z, const RpcInfo& info) {
            Player* p = me();
            if (p && NetworkManager::IsMasterClient() && p->AcceptsStateCall(info))
                p->RpcDropChicken(x, z);
        });
    view.RegisterRpc<int32_t>(rpc::RpcChickenScore, [me](int32_t id, const RpcInfo& info) {
        Player* p = me();
        if (p && p->AcceptsStateCall(info)) p->RpcChickenScore(id, info);
    });
}

void Player::RpcDropWeapon(int id, int ammo, const glm::vec3& pos, const RpcInfo& info) {
    const WeaponData* claimed = DataManager::GetWeaponData(id);
    // The weapon this client shows in the sender's main slot, or the one it
    // showed there just before (the drop is sent before the new mount).
    const WeaponData* mirrored = GetMainWeaponData();
    if (claimed && claimed != mirrored && claimed == _slots.PreviousMain()) mirrored = claimed;
    ClaimBounds::Drop drop{claimed, mirrored, ammo, pos, transform()->position()};
    if (!Finite(pos) || !ClaimBounds::DropWithin(drop)) {
        _claimLog.Dropped(rpc::RpcDropWeapon, info.sender,
                          "not the held weapon, over five magazines, or far off");
        return;
    }
    engine::Log::Debugf("Weapon dropped: {} with {} at ({}, {}, {})", claimed->_name, ammo, pos.x,
                        pos.y, pos.z);
    ObjectManager::ItemDrop(claimed->_detail, ammo, pos);
}
