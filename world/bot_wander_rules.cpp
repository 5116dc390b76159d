/*
 * Decision tables for a bot outside a fight: which healing item to use, where to wander and what a
 * box yields. Each answer depends on the arguments alone, and carrying it out is left to the
 * caller.
 */
#include "world/bot_wander_rules.h"

std::optional<INVENTORY> BotWanderRules::HealChoice(float hpRate, int bandages, int drinks,
                                                    int heals) {
    // Bandages and drinks are spent first, which saves the kits. At 0.5 health with only kits the
    // bot gets nothing; at 0.4 it uses one.
    if (hpRate > HEAL_RATE) return std::nullopt;
    if (bandages >= 1) return INVENTORY::BANDAGE;
    if (drinks >= 1) return INVENTORY::DRINK;
    if (hpRate <= HEAL_KIT_RATE && heals >= 1) return INVENTORY::HEAL;
    return std::nullopt;
}

BotWanderRules::Waypoint BotWanderRules::ChooseWaypoint(AI_TYPE type, bool topPlayerExists) {
    if (type == AI_TYPE::ASSASSIN) return Waypoint::HIDE_POINT;
    // Without a top player a stoker falls through to the spawn points like the other kinds.
    if (type == AI_TYPE::STOKER && topPlayerExists) return Waypoint::TOP_PLAYER;
    return Waypoint::REGEN_POINT;
}

BotWanderRules::BoxGain BotWanderRules::Gain(ITEMBOX_TYPE type) {
    using B = ITEMBOX_TYPE;
    using W = WEAPON_DETAIL;
    using I = INVENTORY;
    // A gain holds either a weapon class or an inventory item, not both. The last value is true
    // for equipment only, as it changes the bot's stats while consumables do not.
    switch (type) {
        case B::SMG:
            return {W::SMG, std::nullopt, false};
        case B::AR:
            return {W::AR, std::nullopt, false};
        case B::SG:
            return {W::SG, std::nullopt, false};
        case B::SR:
            return {W::SR, std::nullopt, false};
        case B::RPG:
            return {W::RPG, std::nullopt, false};
        case B::MINIGUN:
            return {W::MINIGUN, std::nullopt, false};
        case B::PAN:
            return {W::NONE, I::PAN, true};
        case B::HELMET:
            return {W::NONE, I::HELMET, true};
        case B::SHOES:
            return {W::NONE, I::SHOES, true};
        case B::SCOPE:
            return {W::NONE, I::SCOPE, true};
        case B::ARMOR:
            return {W::NONE, I::ARMOR, true};
        case B::HEAL:
            return {W::NONE, I::HEAL, false};
        case B::DRINK:
            return {W::NONE, I::DRINK, false};
        case B::BANDAGE:
            return {W::NONE, I::BANDAGE, false};
        case B::BOMB:
            return {W::NONE, I::BOMB, false};
        // The default gain has no weapon, no item and no restat.
        default:
            return {};
    }
}
