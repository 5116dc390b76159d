/*
 * Does the arithmetic for held items and healing on values the caller owns. The inventory map and
 * the Ticking records are changed in place; the other functions only return an amount, which the
 * caller has to apply. The two step functions are meant to run once per frame with that frame's
 * dt.
 */
#include "combat/inventory_rules.h"

#include <algorithm>
#include <limits>

int InventoryRules::Cap(INVENTORY kind, int maxBombCount) {
    switch (kind) {
        case INVENTORY::HELMET:
        case INVENTORY::ARMOR:
        case INVENTORY::SHOES:
        case INVENTORY::SCOPE:
        case INVENTORY::PAN:
            return MAX_INVENTORY_COUNT;
        case INVENTORY::HEAL:
            return MAX_HEAL_COUNT;
        case INVENTORY::DRINK:
            return MAX_DRINK_COUNT;
        case INVENTORY::BANDAGE:
            return MAX_BANDAGE_COUNT;
        case INVENTORY::BOMB:
            return maxBombCount;
    }
    // Kinds without a case above are in effect uncapped.
    return std::numeric_limits<int>::max();
}

void InventoryRules::Add(Inventory& inventory, INVENTORY kind, int count, int maxBombCount) {
    int& held = inventory[kind];
    // Summed in 64 bits because two large ints could overflow before the cap is applied.
    const int64_t sum = static_cast<int64_t>(held) + count;
    const int64_t cap = Cap(kind, maxBombCount);
    // The cap also cuts what was already held: with 3 bombs and a cap of 2, adding 0 leaves 2.
    held = static_cast<int>(std::clamp<int64_t>(std::min(sum, cap), std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

int InventoryRules::Count(const Inventory& inventory, INVENTORY kind) {
    auto it = inventory.find(kind);
    return it == inventory.end() ? 0 : it->second;
}

float InventoryRules::HealPackAmount(float currentHP, float maxHP, float v, float l) {
    const float limit = maxHP * l;
    if (!(limit > currentHP)) return 0.0f;
    // At 60 of 100 HP with l 0.75 and v 0.5, the room up to the limit is 15 and the pack offers
    // 50, so 15 is restored.
    return std::min(limit - currentHP, maxHP * v);
}

float InventoryRules::DrinkBoost(float boostTime, float v, float increaseDrink) {
    // A boost of 50 with v 0.4 and an ability of 5 gives 95; with v 0.6 it would be 115 and stops
    // at 100.
    return std::min(boostTime + v * 100.0f + increaseDrink, MAX_BOOST_TIME);
}

float InventoryRules::HpRecovery(float currentHP, float maxHP, float rate, float limitRate,
                                 float bonusHpRecovery, float bandageMastery) {
    const float c = maxHP * rate + bonusHpRecovery + bandageMastery;
    if (currentHP + c > maxHP) return maxHP - currentHP;
    if (currentHP + c > maxHP * limitRate) return maxHP * limitRate - currentHP;
    return c;
}

float InventoryRules::HpRecoveryRate(float currentHP, float maxHP, float pending, float add) {
    const float sum = pending + add;
    if (!(maxHP > 0.0f) || sum == 0.0f) return 0.0f;
    if (currentHP + std::min(sum, maxHP) > maxHP) return 1.0f;
    // With 40 of 100 HP and 20 pending, the result is 0.6.
    return (sum + currentHP) / maxHP;
}

float InventoryRules::BandageStep(Ticking& bandage, float tick, float perTick, float dt) {
    // A tick of 0 or less never heals (it would heal without end).
    if (!(bandage.left > 0.0f) || !(tick > 0.0f)) return 0.0f;
    float healed = 0.0f;
    bandage.timer += dt;
    if (bandage.timer >= tick) {
        // Subtracting keeps the overshoot for the next tick. At most one tick is paid per call, so
        // after a long frame the rest follows in later calls.
        bandage.timer -= tick;
        // The last tick pays only what remains: 12 HP at 5 per tick comes out as 5, 5 and 2.
        healed = std::min(perTick, bandage.left);
        bandage.left -= healed;
        if (bandage.left <= 0.0f) bandage = {};
    }
    return healed;
}

float InventoryRules::BoostStep(Ticking& boost, float tick, float perTick, float dt) {
    if (!(boost.left > 0.0f)) return 0.0f;
    float healed = 0.0f;
    boost.left -= dt;
    boost.timer += dt;
    if (tick > 0.0f) {
        // Unlike the bandage, this pays every tick that a long frame covers: timer 1.5, dt 3 and
        // tick 2 pay twice and keep 0.5. The check above keeps a tick of 0 from looping forever.
        while (boost.timer >= tick) {
            boost.timer -= tick;
            healed += perTick;
        }
    }
    if (boost.left <= 0.0f) boost = {};
    return healed;
}
