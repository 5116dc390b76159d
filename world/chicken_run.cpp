/*
 * Lets a bot pick up the chicken and carry it to a zone of its team. Each Run first tries a pickup
 * through FindChicken, then heads for the zone if the bot carries the chicken. The drawn zone is
 * kept between runs and dropped when the carrying ends.
 */
#include "world/chicken_run.h"

#include <glm/glm.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/weapon_data.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "platform/core/game_object.h"
#include "world/ai_player.h"
#include "world/bot_box_removal.h"
#include "world/bot_wander_rules.h"
#include "world/chicken_zone.h"
#include "world/item_box.h"

bool ChickenRun::Run() {
    AIPlayer* bot = _player.get();
    if (!bot || !FindChicken() || !bot->HaveChicken()) {
        // Forgetting the zone makes the next carry draw a new one.
        _zone.reset();
        return false;
    }
    return RunawayChicken();
}

bool ChickenRun::FindChicken() {
    AIPlayer* bot = _player.get();
    if (!ObjectManager::GetDropBox(DROPBOX_TYPE::CHICKEN) && !ObjectManager::FindChicken())
        return false;
    ItemBox* box = ObjectManager::ChickenBox();
    // True here means only that a chicken exists; Run checks separately whether this bot has it.
    if (!BotBoxRemoval::Available(box)) return true;
    const glm::vec3 d = box->transform()->position() - bot->transform()->position();
    if (glm::dot(d, d) >= BotWanderRules::TAKE_RANGE) return true;
    // The box must be granted before the weapon is given, or two takers could both end up with the
    // chicken.
    if (!box->TakeForBot(bot->GetID())) return true;
    if (const WeaponData* chicken = DataManager::GetWeaponData("Chicken"))
        bot->PickupWeapon(chicken, chicken->_bulletNum);
    return true;
}

bool ChickenRun::RunawayChicken() {
    AIPlayer* bot = _player.get();
    // One zone per run: a new draw every frame would turn the bot about.
    if (!_zone) _zone = ObjectManager::RandomChickenZone(bot->GetTeamNumber());
    ChickenZone* zone = _zone.get();
    // Reached when the team has no zone; the selector can then try its next child.
    if (!zone) return false;
    bot->AgentMove(zone->transform()->position());
    return true;
}
