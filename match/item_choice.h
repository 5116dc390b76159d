#pragma once
// How the item of a drop is chosen. A killed zombie, special zombie, player
// or bot, and an opened air drop each weigh every item of the list by the
// column of that source; a food item gains the killer's bonus gold rate.
// The treasure zombie's coins and a chicken box take the list's first item.

#include <cstddef>
#include <vector>

#include "foundation/types/game_enums.h"

struct ItemData;

class ItemChoice {
public:
    // One weight per item, in list order, from the column of `type`
    // (NORMAL, SPECIAL, DROPBOX, PLAYER); food items add `bonusGoldRate`.
    // A missing item and a weight below 0 count as 0.
    static std::vector<int> Weights(const std::vector<const ItemData*>& items, DROP_TYPE type,
                                    int bonusGoldRate);
    // The first index whose running total of weights exceeds `r`; 0 when
    // none does (every weight 0).
    static size_t PickIndex(const std::vector<int>& weights, int64_t r);
    // PickIndex with r uniform in 0..sum-1 (0 when the sum is 0).
    static size_t RandomCalculator(const std::vector<int>& weights);
    // The item a drop of `type` gives: none from an empty list; the first
    // item for TREASURE, CHICKENBOX and any type without a weight column;
    // otherwise the weighted draw.
    static const ItemData* GetRandomItem(const std::vector<const ItemData*>& items, DROP_TYPE type,
                                         int bonusGoldRate);
    // Whether drops of `type` are weighed (else they take the first item).
    static bool IsWeighed(DROP_TYPE type);
};
