#pragma once
// The numbers of a bot's life away from a fight, as plain rules: when it
// heals and with what, where it wanders by kind, and the distances of the
// item, wander and chicken leaves.

#include <optional>

#include "foundation/types/game_enums.h"
#include "world/item_box.h"

class BotWanderRules {
public:
    // Metres within which a bot goes for an item box (compared squared).
    static constexpr float ITEM_RANGE = 30.0f;
    // Seconds between two item scans.
    static constexpr float ITEM_SCAN_TIME = 0.25f;
    // Squared metres within which a bot takes a box or picks up a chicken.
    static constexpr float TAKE_RANGE = 4.0f;
    // Squared metres within which a waypoint counts as reached.
    static constexpr float ARRIVE_RANGE = 25.0f;
    // Squared metres within which a team player heading for the chicken
    // turns away to a spawn point.
    static constexpr float CHICKEN_NEAR = 50.0f;
    // Seconds between a team player's looks at where the chicken is.
    static constexpr float CHICKEN_RETARGET_TIME = 10.0f;

    // A bot starts healing at 65 % health or less: with a bandage if it has
    // one, else a drink, else - only at 40 % or less - a heal kit. None when
    // nothing applies.
    static constexpr float HEAL_RATE = 0.65f;
    static constexpr float HEAL_KIT_RATE = 0.4f;
    static std::optional<INVENTORY> HealChoice(float hpRate, int bandages, int drinks, int heals);

    // What a bot gets from a box it takes: a weapon of a class (the six
    // weapon kinds), one piece of equipment (its stats are worked out
    // again) or one consumable; nothing from foods, the chicken and NULL.
    struct BoxGain {
        WEAPON_DETAIL weapon = WEAPON_DETAIL::NONE;
        std::optional<INVENTORY> item;
        bool restat = false;
    };
    static BoxGain Gain(ITEMBOX_TYPE type);

    // Where a wandering bot heads next.
    enum class Waypoint {
        HIDE_POINT,  // a random hiding point
        TOP_PLAYER,  // the top player himself
        REGEN_POINT  // a random spawn point
    };
    // Assassins lurk at hiding points, a stoker hunts the top player while
    // there is one, everyone else roams the spawn points.
    static Waypoint ChooseWaypoint(AI_TYPE type, bool topPlayerExists);
};
