/*
 * Picks a random item in proportion to the weight its record holds for a drop type. GetRandomItem
 * has Weights build one weight per item, RandomCalculator draws a number against their sum, and
 * PickIndex turns it into an index, so the weight list must keep the item list's order and length.
 */
#include "match/item_choice.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "platform/core/random.h"

namespace {

int ColumnOf(const ItemData& item, DROP_TYPE type) {
    switch (type) {
        case DROP_TYPE::NORMAL:
            return item._zombie;
        case DROP_TYPE::SPECIAL:
            return item._specialZombie;
        case DROP_TYPE::DROPBOX:
            return item._dropbox;
        case DROP_TYPE::PLAYER:
            return item._player;
        default:
            return 0;
    }
}

}  // namespace

bool ItemChoice::IsWeighed(DROP_TYPE type) {
    return type == DROP_TYPE::NORMAL || type == DROP_TYPE::SPECIAL || type == DROP_TYPE::DROPBOX ||
           type == DROP_TYPE::PLAYER;
}

std::vector<int> ItemChoice::Weights(const std::vector<const ItemData*>& items, DROP_TYPE type,
                                     int bonusGoldRate) {
    std::vector<int> weights;
    weights.reserve(items.size());
    for (const ItemData* item : items) {
        // Added in 64 bits and clamped afterwards, so a large bonus cannot overflow and a negative
        // sum becomes 0; a null item keeps its slot with weight 0.
        int64_t w = 0;
        if (item) {
            w = ColumnOf(*item, type);
            if (DataManager::IsFoodItemData(item)) w += bonusGoldRate;
        }
        weights.push_back(
            static_cast<int>(std::clamp<int64_t>(w, 0, std::numeric_limits<int>::max())));
    }
    return weights;
}

// Returns the first index whose running total exceeds r: with weights 2, 0, 3, an r of 1 gives 0
// and an r of 2 gives 2, skipping the zero weight. An r at or past the total gives 0.
size_t ItemChoice::PickIndex(const std::vector<int>& weights, int64_t r) {
    int64_t total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        total += std::max(weights[i], 0);
        if (total > r) return i;
    }
    return 0;
}

size_t ItemChoice::RandomCalculator(const std::vector<int>& weights) {
    int64_t sum = 0;
    for (int w : weights) sum += std::max(w, 0);
    // With no positive weight the first index is the answer.
    if (sum <= 0) return 0;
    // Sums past the int range are drawn in two steps so every total stays reachable.
    int64_t r;
    if (sum <= std::numeric_limits<int>::max()) {
        r = engine::Random::Range(0, static_cast<int>(sum));
    } else {
        const uint64_t raw = engine::Random::source().Next();
        r = static_cast<int64_t>(raw % static_cast<uint64_t>(sum));
    }
    return PickIndex(weights, r);
}

const ItemData* ItemChoice::GetRandomItem(const std::vector<const ItemData*>& items, DROP_TYPE type,
                                          int bonusGoldRate) {
    if (items.empty()) return nullptr;
    // Types without a weight column take the first item, with no draw.
    if (!IsWeighed(type)) return items.front();
    return items[RandomCalculator(Weights(items, type, bonusGoldRate))];
}
