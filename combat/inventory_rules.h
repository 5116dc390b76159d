#pragma once
// Equipment and consumables a player holds: the caps per kind, what a heal
// pack, a drink and a bandage give, and the ticks in which a bandage and
// the drink boost hand out their healing.

#include <map>

#include "foundation/types/game_enums.h"

class InventoryRules {
public:
    static constexpr int MAX_INVENTORY_COUNT = 5;  // each kind of equipment
    static constexpr int MAX_HEAL_COUNT = 3;
    static constexpr int MAX_DRINK_COUNT = 5;
    static constexpr int MAX_BANDAGE_COUNT = 10;
    static constexpr float MAX_BOOST_TIME = 100.0f;

    using Inventory = std::map<INVENTORY, int>;

    // The most of a kind a player holds; bombs up to the mounted grenade
    // weapon's count (`maxBombCount`, 0 without one).
    static int Cap(INVENTORY kind, int maxBombCount);
    // Adds `count` of a kind (the entry is created at 0), then caps it.
    static void Add(Inventory& inventory, INVENTORY kind, int count, int maxBombCount);
    // The count held; 0 for a kind never held.
    static int Count(const Inventory& inventory, INVENTORY kind);

    // HP a heal pack of value `v` and limit `l` restores: up to max HP x l,
    // at most max HP x v; 0 at or above the limit (the pack is still used).
    static float HealPackAmount(float currentHP, float maxHP, float v, float l);
    // The boost after a drink of value `v` with the INCREASE_DRNK ability:
    // v x 100 plus the ability, capped at 100.
    static float DrinkBoost(float boostTime, float v, float increaseDrink);
    // HP a healing item of `rate` and `limitRate` would restore: max HP x
    // rate plus the recovery bonus (plus `bandageMastery` for a bandage),
    // cut so that the HP reaches neither the maximum nor max HP x limitRate.
    static float HpRecovery(float currentHP, float maxHP, float rate, float limitRate,
                            float bonusHpRecovery, float bandageMastery);
    // The HP fraction with the pending recovery plus `add`: 0 without a
    // positive maximum or without anything pending, at most 1.
    static float HpRecoveryRate(float currentHP, float maxHP, float pending, float add);

    // A healing that hands out `perTick` every `tick` seconds.
    struct Ticking {
        float left = 0.0f;   // bandage: HP still to restore; boost: boost time left
        float timer = 0.0f;  // seconds since the last tick
    };
    // One frame of a bandage: returns the HP to heal now (0 between ticks).
    // When nothing is left both numbers return to 0. A tick of 0 or less
    // never heals.
    static float BandageStep(Ticking& bandage, float tick, float perTick, float dt);
    // One frame of the drink boost: the boost falls by dt; every `tick`
    // seconds `perTick` is healed, including the tick reached in the frame
    // the boost runs out. Returns the HP to heal now (never with a tick of
    // 0 or less).
    static float BoostStep(Ticking& boost, float tick, float perTick, float dt);
};
