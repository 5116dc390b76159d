/*
 * Times one consumable cast: the static methods work out the full and the shortened seconds, Start
 * stores them with the player's position, and Update counts down. On completion Update clears the
 * casting flag itself, while on a cancel the flag stays set until the caller calls Stop.
 */
#include "hud/item_cast.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/inventory_data.h"
#include "hud/bar_math.h"
#include "profile/ability_manager.h"
#include "profile/weapon_manager.h"

float ItemCast::FullCastTime(INVENTORY type) {
    const InventoryData* data = DataManager::GetInventoryData(type);
    if (!data) return 0.0f;
    if (type != INVENTORY::BOMB) return data->_castTIme;
    switch (WeaponManager::GetBombType()) {
        case BOMB_TYPE::MINE:
            return MINE_CAST_TIME;
        case BOMB_TYPE::GRENADE:
        case BOMB_TYPE::HONEY:
        case BOMB_TYPE::FIRE:
            return 0.0f;
        case BOMB_TYPE::NONE:
            break;
    }
    return data->_castTIme;
}

float ItemCast::CastTime(INVENTORY type) {
    float t = FullCastTime(type);
    if (type == INVENTORY::HEAL || type == INVENTORY::DRINK || type == INVENTORY::BANDAGE)
        t -= AbilityManager::GetValue(ABILITY::QUICK_RECOVERY);
    // An ability worth 2 s on a cast of 1.5 s gives 0, not -0.5.
    return std::max(t, 0.0f);
}

void ItemCast::Start(INVENTORY type, float fullTime, float castTime, const glm::vec3& at) {
    _casting = true;
    _type = type;
    _max = fullTime;
    _current = castTime;
    _position = at;
}

ItemCast::Tick ItemCast::Update(const glm::vec3& position, bool alive, float deltaTime) {
    if (!_casting) return Tick::IDLE;
    const glm::vec3 moved = position - _position;
    // Both sides are squared, so no root is needed: a move of 0.6 and 0.8 on two axes gives 0.36 +
    // 0.64 = 1 and cancels.
    if (glm::dot(moved, moved) >= CANCEL_DISTANCE || !alive) return Tick::CANCELLED;
    if (!hudbar::RunDown(_current, deltaTime)) return Tick::RUNNING;
    _casting = false;
    return Tick::COMPLETED;
}

float ItemCast::Remaining() const {
    return hudbar::Fill(_current, _max);
}
