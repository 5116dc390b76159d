/*
 * Steers a bot to a box and takes it, one step per Run. Each run adds to the scan timer, lets
 * FindItem choose a target when a scan is due, drops a target that is no longer available, then
 * has MoveItem walk and, once close enough, call Take. The target is kept between runs, so the bot
 * goes on walking while no scan is due.
 */
#include "world/find_item_box.h"

#include <glm/glm.hpp>

#include "foundation/data/records/weapon_data.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "world/ai_player.h"
#include "world/bot_box_removal.h"
#include "world/bot_wander_rules.h"

namespace {

float Distance2(const engine::Component& a, const engine::Component& b) {
    const glm::vec3 d = a.transform()->position() - b.transform()->position();
    return glm::dot(d, d);
}

}  // namespace

bool FindItemBox::Run() {
    _findTimer += engine::Time::deltaTime();
    FindItem();
    // Another bot may have taken it since the scan: as good as gone.
    if (!BotBoxRemoval::Available(_targetItem.get())) _targetItem.reset();
    if (!_targetItem) return false;
    MoveItem();
    return true;
}

void FindItemBox::FindItem() {
    AIPlayer* bot = _player.get();
    if (!bot || _findTimer <= BotWanderRules::ITEM_SCAN_TIME) return;
    // Reset before the chicken check, so a scan given up there also waits a full interval, and the
    // box already chosen stays the target.
    _findTimer = 0.0f;
    // No new box while the enemy has the chicken.
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && ObjectManager::EnemyChicken(bot)) return;
    const WeaponData* main = bot->GetMainWeaponData();
    // Squared, like the distances below: 30 m gives 900. Boxes at 10 m and then 6 m give 100 and
    // then 36, so the second replaces the first.
    float best = BotWanderRules::ITEM_RANGE * BotWanderRules::ITEM_RANGE;
    for (ItemBox* box : ObjectManager::GetBoxList()) {
        if (!BotBoxRemoval::Available(box)) continue;
        const float d2 = Distance2(*bot, *box);
        if (d2 >= best) continue;
        // An armed bot compares classes: the box's against its own weapon's.
        const BotWanderRules::BoxGain gain = BotWanderRules::Gain(box->GetItemType());
        if (main && gain.weapon != WEAPON_DETAIL::NONE && gain.weapon != main->_detail) continue;
        _targetItem = box;
        best = d2;
    }
}

void FindItemBox::MoveItem() {
    AIPlayer* bot = _player.get();
    ItemBox* box = _targetItem.get();
    if (!bot || !box) return;
    bot->AgentMove(box->transform()->position());
    if (Distance2(*bot, *box) >= BotWanderRules::TAKE_RANGE) return;
    Take(*box);
}

void FindItemBox::Take(ItemBox& box) {
    AIPlayer* bot = _player.get();
    // Cleared before the claim, so a refused bot looks for another box instead of asking for this
    // one again.
    _targetItem.reset();
    const BotWanderRules::BoxGain gain = BotWanderRules::Gain(box.GetItemType());
    const WeaponData* weapon =
        gain.weapon != WEAPON_DETAIL::NONE ? bot->TypeToWeaponData(gain.weapon) : nullptr;
    if (weapon) {
        // The weapon's own bullet number is the fallback; an integer first in the instantiation
        // data replaces it, so 30 with 12 carried gives 12. It is read before TakeForBot, which
        // hides the box and has it removed.
        _count = weapon->_bulletNum;
        if (NetworkView* view = box.GetComponent<NetworkView>()) {
            const relay::ValueArray& data = view->GetInstantiationData();
            if (!data.empty() && data[0].IsInt()) _count = data[0].AsInt();
        }
    }
    // Someone else was granted it first: the bot gets nothing.
    if (!box.TakeForBot(bot->GetID())) return;
    if (weapon) {
        bot->PickupWeapon(weapon, _count);
    } else if (gain.weapon == WEAPON_DETAIL::NONE && gain.item) {
        bot->AddInventory(*gain.item, 1);
        if (gain.restat) bot->ResetPlayerStats();
    }
}
