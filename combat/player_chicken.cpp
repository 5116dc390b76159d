// Player: carrying the chicken of the two-team mode to the team's zone.
// Two clients may mount the one chicken at once; every client runs the
// same tie-break, so the carrier with the lowest view id keeps it
// everywhere.

#include <cmath>

#include <glm/geometric.hpp>

#include "combat/claim_bounds.h"
#include "combat/match_reports.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "foundation/resources/resource_manager.h"
#include "match/match_protocol.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/team_manager.h"
#include "profile/achievement_manager.h"
#include "world/ai_player.h"
#include "world/chicken_zone.h"

namespace {

int ViewIdOf(const Player* p) {
    NetworkView* view = p ? p->GetView() : nullptr;
    return view ? view->GetViewID() : 0;
}

}  // namespace

bool Player::OtherChicken() {
    const int mine = ViewIdOf(this);
    if (!GetView()) return false;
    std::vector<Player*> carriers;
    for (Player* p : ObjectManager::GetPlayerList())
        if (p && p != this && p->HaveChicken()) carriers.push_back(p);
    // Bots carry the chicken too, and take part in the same tie-break.
    for (AIPlayer* bot : ObjectManager::GetAIList())
        if (bot && bot != this && bot->HaveChicken()) carriers.push_back(bot);
    bool other = false;
    for (Player* p : carriers) {
        if (ViewIdOf(p) < mine)
            other = true;
        else
            p->ReleaseChicken();
    }
    return other;
}

bool Player::MountChicken() {
    if (HaveChicken()) return true;
    if (_weaponReloadSFX) StopSequence(_weaponReloadSFX);
    _weaponReloadSFX = {};
    const WeaponData* record = DataManager::GetWeaponData("Chicken");
    if (!record || OtherChicken()) return false;
    SetWeapon(MAIN_WEAPON_SLOT, record, record->_bulletNum);
    MountWeapon(SUB_WEAPON_SLOT);
    engine::GameObject* body = _body.get();
    engine::Transform* pack = body ? body->transform()->FindDeep("Backpack_container") : nullptr;
    if (const engine::Template* model = record->_prefab.get()) {
        _chicken = ResourceManager::Load(model, pack ? pack : transform(), glm::vec3(0.0f));
        engine::Transform* bone = body ? body->transform()->FindDeep("Bip001") : nullptr;
        glm::vec3 s = bone ? bone->localScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            if (s[i] == 0.0f) s[i] = 1.0f;
        if (engine::GameObject* c = _chicken.get())
            c->transform()->SetLocalScale(glm::vec3(1.0f) / s);
    }
    if (!_chicken) {
        // Nothing to carry: the slot keeps nothing of the attempt.
        RemoveWeapon(MAIN_WEAPON_SLOT);
        return false;
    }
    NetworkView* view = GetView();
    if (view && view->IsMine()) view->RPC(rpc::RpcMountChicken, relay::RpcTarget::Others());
    MatchReports::ChickenMounted(*this);
    ResetPlayerStats();
    return true;
}

void Player::RpcDropChicken(float x, float z) {
    const ItemData* chicken = DataManager::GetItemData("chicken");
    if (!chicken || !HaveChicken()) return;
    ReleaseChicken();
    // The box lies where the carrier said, unless that is far from where the
    // master sees him.
    const glm::vec3 here = transform()->position();
    glm::vec3 at{x, 0.0f, z};
    if (!std::isfinite(x) || !std::isfinite(z) ||
        glm::distance(glm::vec3(here.x, 0.0f, here.z), at) > ClaimBounds::NEAR_SENDER)
        at = {here.x, 0.0f, here.z};
    ObjectManager::ItemDrop(chicken, at, {});
}

void Player::RpcChickenScore(int id, const RpcInfo& info) {
    if (!ClaimBounds::ChickenScoreWithin(HaveChicken(), id, GetID())) {
        _claimLog.Dropped(rpc::RpcChickenScore, info.sender, "no chicken held by that carrier");
        return;
    }
    ReleaseChicken();
    if (Player* deliverer = ObjectManager::FindPlayerAndAI(id)) {
        deliverer->AddCarryCount(1);
        if (deliverer->IsMe()) AchievementManager::Add(ACHIEVEMENT_TYPE::CHICKEN_DELIVERY, 1);
    }
    if (const EtcData* point = DataManager::GetEtcData("team_carry_point"))
        TeamManager::AddTeamScore(_teamNumber, static_cast<int>(point->_val1));
    if (ChickenZone* zone = ObjectManager::GetChickenZone(_teamNumber)) zone->PlayEffect();
}
