/*
 * Drives a bot outside battle by trying one thing after another each frame: a heal first, then the
 * chicken for a team player, then an ordinary waypoint. The steps share `_target`: the chicken
 * step may set or empty it, a linger that runs out empties it, and an empty one makes the next
 * step choose again. A running cast ends the frame early, so the bot neither picks a target nor
 * walks until the item is used.
 */
#include "world/move_ai.h"

#include <glm/glm.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/inventory_data.h"
#include "match/object_manager.h"
#include "match/regen_point.h"
#include "platform/core/time.h"
#include "world/ai_player.h"
#include "world/bot_wander_rules.h"
#include "world/drop_box.h"

namespace {

// Squared metres, so the ranges compared with it must be squared too.
float Distance2(const engine::GameObject& a, const engine::Component& b) {
    const glm::vec3 d = a.transform()->position() - b.transform()->position();
    return glm::dot(d, d);
}

// A chicken crate past its wait (falling, or opening): team players spread
// over the chicken points to meet it.
bool ChickenDropLanding(engine::GameObject& drop) {
    const DropBox* crate = drop.GetComponent<DropBox>();
    return crate && crate->GetStatus() != DropBox::DROPBOX_STATUS::WAIT;
}

engine::GameObject* ObjectOf(RegenPoint* point) {
    return point ? point->gameObject() : nullptr;
}

}  // namespace

bool MoveAI::Run() {
    AIPlayer* bot = _player.get();
    if (!bot || bot->IsBattle()) return true;
    if (Heal()) return true;
    // Runs before the empty check below, so a chicken step that found no point falls back to an
    // ordinary waypoint in the same frame.
    if (bot->GetAIType() == AI_TYPE::TEAM_PLAYER) TargetChicken();
    if (!_target) ChooseWaypoint();
    engine::GameObject* target = _target.get();
    if (!target) return true;  // a map without such points: stand
    bot->AgentMove(target->transform()->position());
    if (Distance2(*target, *bot) < BotWanderRules::ARRIVE_RANGE) {
        // The linger counts only frames spent within range; the bot keeps its target and is still
        // sent there until the time is up.
        _waitTimer += engine::Time::deltaTime();
        if (_waitTimer >= _waitTime) {
            _waitTimer = 0.0f;
            _target.reset();
        }
    }
    return true;
}

bool MoveAI::Heal() {
    AIPlayer* bot = _player.get();
    // The item is chosen only while no cast runs, so `_inven` and `_castTime` stay fixed until the
    // cast ends.
    if (!bot->IsCast()) {
        const std::optional<INVENTORY> choice = BotWanderRules::HealChoice(
            bot->GetHPRate(), bot->GetInventory(INVENTORY::BANDAGE),
            bot->GetInventory(INVENTORY::DRINK), bot->GetInventory(INVENTORY::HEAL));
        if (choice) {
            bot->AgentStop();
            bot->SetCast(true);
            _inven = *choice;
            const InventoryData* record = DataManager::GetInventoryData(_inven);
            // Without a record the cast time is 0, and the check below completes the cast on the
            // first frame with a positive delta.
            _castTime = record ? record->_castTIme : 0.0f;
        }
    }
    if (!bot->IsCast()) return false;
    // An interrupted cast keeps its time: the next one completes sooner.
    _castTimer += engine::Time::deltaTime();
    if (_castTimer > _castTime) {
        _castTimer = 0.0f;
        bot->SetCast(false);
        bot->UseInventory(_inven);
    }
    return true;
}

void MoveAI::TargetChicken() {
    AIPlayer* bot = _player.get();
    engine::GameObject* drop = ObjectManager::GetDropBox(DROPBOX_TYPE::CHICKEN);
    const bool chicken = ObjectManager::FindChicken();
    if (!drop && !chicken) return;
    _chickenTimer += engine::Time::deltaTime();
    if (_chickenTimer > BotWanderRules::CHICKEN_RETARGET_TIME) {
        _chickenTimer = 0.0f;
        // A landing crate goes before a live chicken. While the crate still waits and no chicken
        // exists, the target stays as it was and the period simply starts again.
        if (drop && ChickenDropLanding(*drop))
            _target = ObjectOf(ObjectManager::RandomChickenPoint());
        else if (chicken)
            _target = ObjectManager::FindChickenObject();
    }
    // Tested every frame, not just on a retarget, and against whatever the target is: a bot that
    // gets this near is sent on to a random spawn point, which keeps the team from crowding one
    // place.
    if (engine::GameObject* target = _target.get();
        target && Distance2(*target, *bot) < BotWanderRules::CHICKEN_NEAR)
        _target = ObjectOf(ObjectManager::RandomRegenPoint());
    bot->SetStatus(UNIT_STATUS::MOVE);
}

void MoveAI::ChooseWaypoint() {
    AIPlayer* bot = _player.get();
    Player* top = ObjectManager::GetTopPlayer();
    // The rule is told whether a top player exists because the TOP_PLAYER case uses `top`
    // unchecked; it must not give that answer without one.
    switch (BotWanderRules::ChooseWaypoint(bot->GetAIType(), top != nullptr)) {
        case BotWanderRules::Waypoint::HIDE_POINT:
            _target = ObjectOf(ObjectManager::RandomHidePoint());
            break;
        case BotWanderRules::Waypoint::TOP_PLAYER:
            _target = top->gameObject();
            break;
        case BotWanderRules::Waypoint::REGEN_POINT:
            _target = ObjectOf(ObjectManager::RandomRegenPoint());
            break;
    }
    bot->SetStatus(UNIT_STATUS::MOVE);
}
