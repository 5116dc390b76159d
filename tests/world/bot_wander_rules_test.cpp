/*
 * Checks the choices of a wandering bot without starting an engine or a match: which healing item
 * to use, what kind of place to walk to and what an opened box gives it. Each test runs a table of
 * inputs and expected answers, and streams the inputs into the failure message so that a broken
 * row can be told from the rest.
 */
#include "world/bot_wander_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(BotWanderRules, HealChoice) {
    using I = INVENTORY;
    // The rows sit on both sides of the upper limit: at 0.66 nothing is used, at 0.65 a bandage
    // is. A lone heal kit is kept at 0.60 and used at 0.40.
    const struct {
        float rate;
        int bandages, drinks, heals;
        std::optional<INVENTORY> choice;
    } cases[] = {
        {0.66f, 3, 3, 3, std::nullopt},  // healthy enough
        {0.65f, 1, 1, 1, I::BANDAGE},    // a bandage before anything else
        {0.10f, 1, 1, 1, I::BANDAGE},    // whatever the health
        {0.50f, 0, 2, 1, I::DRINK},      // then a drink
        {0.60f, 0, 0, 1, std::nullopt},  // a heal kit only at 40 % or less
        {0.40f, 0, 0, 1, I::HEAL},      {0.05f, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BotWanderRules::HealChoice(c.rate, c.bandages, c.drinks, c.heals), c.choice)
            << c.rate << " " << c.bandages << c.drinks << c.heals;
}

TEST(BotWanderRules, WaypointByKind) {
    using W = BotWanderRules::Waypoint;
    // Among these rows topPlayer changes the answer for STOKER alone, who falls back to
    // REGEN_POINT when it is false.
    const struct {
        AI_TYPE type;
        bool topPlayer;
        W waypoint;
    } cases[] = {
        {AI_TYPE::ASSASSIN, false, W::HIDE_POINT},    {AI_TYPE::ASSASSIN, true, W::HIDE_POINT},
        {AI_TYPE::STOKER, true, W::TOP_PLAYER},       {AI_TYPE::STOKER, false, W::REGEN_POINT},
        {AI_TYPE::DEFAULT, true, W::REGEN_POINT},     {AI_TYPE::RUNAWAY, true, W::REGEN_POINT},
        {AI_TYPE::TEAM_PLAYER, true, W::REGEN_POINT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BotWanderRules::ChooseWaypoint(c.type, c.topPlayer), c.waypoint)
            << static_cast<int>(c.type) << " " << c.topPlayer;
}

}  // namespace

namespace {

TEST(BotWanderRules, WhatABoxGivesABot) {
    using B = ITEMBOX_TYPE;
    using W = WEAPON_DETAIL;
    using I = INVENTORY;
    // A row gives a weapon or an item, never both. The flag restat goes with PAN, HELMET, SHOES,
    // SCOPE and ARMOR; items that are used up leave it false.
    const struct {
        B box;
        W weapon;
        std::optional<I> item;
        bool restat;
    } cases[] = {
        {B::SMG, W::SMG, std::nullopt, false},
        {B::AR, W::AR, std::nullopt, false},
        {B::SG, W::SG, std::nullopt, false},
        {B::SR, W::SR, std::nullopt, false},
        {B::RPG, W::RPG, std::nullopt, false},
        {B::MINIGUN, W::MINIGUN, std::nullopt, false},
        {B::PAN, W::NONE, I::PAN, true},
        {B::HELMET, W::NONE, I::HELMET, true},
        {B::SHOES, W::NONE, I::SHOES, true},
        {B::SCOPE, W::NONE, I::SCOPE, true},
        {B::ARMOR, W::NONE, I::ARMOR, true},
        {B::HEAL, W::NONE, I::HEAL, false},
        {B::DRINK, W::NONE, I::DRINK, false},
        {B::BANDAGE, W::NONE, I::BANDAGE, false},
        {B::BOMB, W::NONE, I::BOMB, false},
        {B::CHICKEN, W::NONE, std::nullopt, false},
        {B::FOOD_PLAYER, W::NONE, std::nullopt, false},
        {B::NULL_, W::NONE, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const BotWanderRules::BoxGain g = BotWanderRules::Gain(c.box);
        EXPECT_EQ(g.weapon, c.weapon) << static_cast<int>(c.box);
        EXPECT_EQ(g.item, c.item) << static_cast<int>(c.box);
        EXPECT_EQ(g.restat, c.restat) << static_cast<int>(c.box);
    }
}

}  // namespace
