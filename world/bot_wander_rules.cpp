#include "world/bot_wander_rules.h"

std::optional<INVENTORY> BotWanderRules::HealChoice(float hpRate, int bandages, int drinks,
                                                    int heals) {
    if (hpRate > HEAL_RATE) return std::nullopt;
    if (bandages >= 1) return INVENTORY::BANDAGE;
    if (drinks >= 1) return INVENTORY::DRINK;
    if (hpRate <= HEAL_KIT_RATE && heals >= 1) return INVENTORY::HEAL;
    return std::nullopt;
}

BotWanderRules::Waypoint BotWanderRules::ChooseWaypoint(AI_TYPE type, bool topPlayerExists) {
    if (type == AI_TYPE::ASSASSIN) return Waypoint::HIDE_POINT;
    if (type == AI_TYPE::STOKER && topPlayerExists) return Waypoint::TOP_PLAYER;
    return Waypoint::REGEN_POINT;
}
