/*
 * Serves missions, achievements, shop entries, emoticons and purchase events from the loaded
 * tables. Lookups by key go straight to a map, while searches by another field walk the records
 * and return the first match. Missions are drawn by weight using the total stored beside them.
 * Achievements form a chain in order of id: start with GetFirstAchievementData and pass each _id
 * to GetNextAchievementData until it returns null.
 */
#include <algorithm>
#include <limits>

#include "foundation/data/data_manager.h"
#include "platform/core/random.h"

namespace {

const DesignTables kNoTables;

// The record with the smallest id above `above` (first in file order among
// equal ids); the walk starts from the largest 32-bit value, which is
// therefore never chosen.
const AchievementData* SmallestIdAbove(const std::vector<AchievementData>& list, int64_t above) {
    const AchievementData* best = nullptr;
    int32_t bestId = std::numeric_limits<int32_t>::max();
    for (const AchievementData& a : list) {
        if (a._id > above && a._id < bestId) {
            best = &a;
            bestId = a._id;
        }
    }
    return best;
}

}  // namespace

const MissionData* DataManager::GetMissionData(int id) {
    const DesignTables* t = Tables();
    return t ? t->_missionDic.Find(id) : nullptr;
}

const MissionData* DataManager::GetRandomMissionData() {
    const DesignTables* t = Tables();
    if (!t || t->_missionDic.empty()) return nullptr;
    // The total fits the draw's range in every sane table; a larger one is
    // capped rather than wrapped.
    const int64_t total = std::min<int64_t>(t->_missionTotal, std::numeric_limits<int>::max());
    // A total of zero or less leaves no range to draw from, so d becomes 0 without a draw.
    int64_t d = total > 0 ? engine::Random::Range(0, static_cast<int>(total)) : 0;
    for (const auto& entry : t->_missionDic) {
        // Each rate takes a slice of the range. With rates 10, 30 and 60, a draw of 35 fails the
        // first test, drops to 25 and picks the second mission. The strict comparison means a rate
        // of 0 is never picked here.
        if (d < entry.value._rate) return &entry.value;
        d -= entry.value._rate;
    }
    // Reached when no slice matched, for example when every rate is 0; the last mission is the
    // answer then.
    return &t->_missionDic.at(t->_missionDic.size() - 1).value;
}

const AchievementData* DataManager::GetAchievementData(int id) {
    const DesignTables* t = Tables();
    if (!t) return nullptr;
    for (const AchievementData& a : t->_achievementList)
        if (a._id == id) return &a;
    return nullptr;
}

const AchievementData* DataManager::GetFirstAchievementData() {
    const DesignTables* t = Tables();
    // The 64-bit minimum lies below any 32-bit id, so even the smallest possible id qualifies as
    // first.
    return t ? SmallestIdAbove(t->_achievementList, std::numeric_limits<int64_t>::min()) : nullptr;
}

// The given id need not exist. With ids 5, 1 and 2 in the file, 2 leads to 5, 3 also leads to 5,
// and 5 leads to null.
const AchievementData* DataManager::GetNextAchievementData(int id) {
    const DesignTables* t = Tables();
    return t ? SmallestIdAbove(t->_achievementList, id) : nullptr;
}

const ShopData* DataManager::GetShopData(int index) {
    const DesignTables* t = Tables();
    return t ? t->_shopDic.Find(index) : nullptr;
}

const ShopData* DataManager::GetShopData(std::string_view pID, bool one) {
    const DesignTables* t = Tables();
    if (!t) return nullptr;
    for (const auto& entry : t->_shopDic)
        if ((one ? entry.value._onePID : entry.value._pID) == pID) return &entry.value;
    return nullptr;
}

const EmoticonData* DataManager::GetEmoticonData(int id) {
    const DesignTables* t = Tables();
    return t ? t->_emoticonDic.Find(id) : nullptr;
}

std::vector<const EmoticonData*> DataManager::GetEmoticonList() {
    std::vector<const EmoticonData*> out;
    if (const DesignTables* t = Tables())
        for (const auto& entry : t->_emoticonDic) out.push_back(&entry.value);
    return out;
}

std::vector<const EmoticonData*> DataManager::GetEmoticonList(EMOTICON_TYPE type) {
    std::vector<const EmoticonData*> out;
    // The pointers refer to table records, not to the temporary list, so they remain good after
    // that list is gone.
    for (const EmoticonData* e : GetEmoticonList())
        if (e->_type == type) out.push_back(e);
    return out;
}

const PurchaseEventData* DataManager::GetPurchaseEventData(int id) {
    return GetPurchaseEventDic().Find(id);
}

const OrderedMap<int32_t, PurchaseEventData>& DataManager::GetPurchaseEventDic() {
    const DesignTables* t = Tables();
    return t ? t->_purchaseEventDic : kNoTables._purchaseEventDic;
}
