/*
 * Answers questions about items, skins, abilities, inventory, zombies and bots from the loaded
 * design tables. Queries reach those tables through Tables(), directly or by way of a sibling
 * accessor, and keep nothing between calls. Without tables, lookups that return a pointer give
 * null, while accessors that return a map reference hand out an empty map from kNoTables. Random
 * picks first collect pointers to the qualifying records and then pass them to DrawUniform, which
 * turns an empty list into null. GetRandomBot is the one query here that also looks at the running
 * match.
 */
#include <algorithm>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/bot_data.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/random.h"
#include "world/ai_player.h"

namespace {

// Accessors that return a reference need an object that outlives the call, so the empty answer
// comes from this constant rather than from a local.
const DesignTables kNoTables;

template <typename V>
const V* DrawUniform(const std::vector<const V*>& candidates) {
    // An empty list has no index to draw, so it must leave before Range is called.
    if (candidates.empty()) return nullptr;
    // The size itself is passed as the upper bound, so the indexing relies on Range leaving that
    // bound out: three candidates must give 0, 1 or 2.
    return candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

// Gives the item name under which a weapon class appears in the item table. Null marks a class
// without such an item, and GetItemData(WEAPON_DETAIL) must test for it before comparing strings.
const char* WeaponItemName(WEAPON_DETAIL type) {
    switch (type) {
        case WEAPON_DETAIL::AR:
            return "ar";
        case WEAPON_DETAIL::SMG:
            return "smg";
        case WEAPON_DETAIL::SR:
            return "sr";
        case WEAPON_DETAIL::SG:
            return "sg";
        case WEAPON_DETAIL::RPG:
            return "rpg";
        case WEAPON_DETAIL::MINIGUN:
            return "minigun";
        case WEAPON_DETAIL::NONE:
        case WEAPON_DETAIL::HG:
        case WEAPON_DETAIL::GRENADE:
            break;
    }
    return nullptr;
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

const ItemData* DataManager::GetItemData(int id) {
    const DesignTables* t = Tables();
    return t ? t->_itemDic.Find(id) : nullptr;
}

// The item map is keyed by id, so a name needs a scan; when several items share a name, the first
// in table order wins.
const ItemData* DataManager::GetItemData(std::string_view name) {
    const DesignTables* t = Tables();
    if (!t) return nullptr;
    for (const auto& entry : t->_itemDic)
        if (entry.value._name == name) return &entry.value;
    return nullptr;
}

const ItemData* DataManager::GetItemData(WEAPON_DETAIL type) {
    const char* name = WeaponItemName(type);
    const DesignTables* t = Tables();
    if (!name || !t) return nullptr;
    // Both type and name must match, so an item of another type that happens to be called "ar" is
    // not returned for AR.
    for (const auto& entry : t->_itemDic)
        if (entry.value._type == ITEM_TYPE::WEAPON && entry.value._name == name)
            return &entry.value;
    return nullptr;
}

int DataManager::GetItemCount() {
    const DesignTables* t = Tables();
    return t ? static_cast<int>(t->_itemDic.size()) : 0;
}

// Zero stands for "not found", so a caller cannot tell a missing name from an item whose id is 0.
int DataManager::FindItemData(std::string_view name) {
    const ItemData* item = GetItemData(name);
    return item ? item->_id : 0;
}

bool DataManager::IsFoodItemData(const ItemData* item) {
    if (!item) return false;
    const std::string& n = item->_name;
    return n == "food_zombie" || n == "food_player" || n == "food_special" || n == "food_dropbox";
}

bool DataManager::IsSpecialItemData(const ItemData* item) {
    return item && (item->_name == "rpg" || item->_name == "minigun");
}

const SkinData* DataManager::GetSkinData(int id) {
    const DesignTables* t = Tables();
    return t ? t->_skinDic.Find(id) : nullptr;
}

// Skins are keyed by id, so the type is found by scanning. GetSkinDic supplies an empty map when
// nothing is loaded, which is why no null check is needed here.
const SkinData* DataManager::GetSkinData(SKIN type) {
    for (const auto& entry : GetSkinDic())
        if (entry.value._type == type) return &entry.value;
    return nullptr;
}

const OrderedMap<int32_t, SkinData>& DataManager::GetSkinDic() {
    const DesignTables* t = Tables();
    return t ? t->_skinDic : kNoTables._skinDic;
}

const OrderedMap<ABILITY, AbilityData>& DataManager::GetHumanAbilityDic() {
    const DesignTables* t = Tables();
    return t ? t->_humanAbilityDic : kNoTables._humanAbilityDic;
}

const OrderedMap<ABILITY, AbilityData>& DataManager::GetZombieAbilityDic() {
    const DesignTables* t = Tables();
    return t ? t->_zombieAbilityDic : kNoTables._zombieAbilityDic;
}

const AbilityData* DataManager::GetHumanAbilityData(ABILITY type) {
    return GetHumanAbilityDic().Find(type);
}

const AbilityData* DataManager::GetZombieAbilityData(ABILITY type) {
    return GetZombieAbilityDic().Find(type);
}

const InventoryData* DataManager::GetInventoryData(INVENTORY type) {
    const DesignTables* t = Tables();
    return t ? t->_inventoryDic.Find(type) : nullptr;
}

const ZombieData* DataManager::GetZombieData(int id) {
    const DesignTables* t = Tables();
    if (!t) return nullptr;
    // The kinds are stored in separate maps, so one id may occur in both; the NORMAL record then
    // hides the SPECIAL one.
    if (const ZombieData* z = t->_zombieNormalDic.Find(id)) return z;
    return t->_zombieSpecialDic.Find(id);
}

const OrderedMap<int32_t, ZombieData>& DataManager::GetZombieDic(ZOMBIE_TYPE type) {
    const DesignTables* t = Tables();
    if (!t) t = &kNoTables;
    switch (type) {
        case ZOMBIE_TYPE::NORMAL:
            return t->_zombieNormalDic;
        case ZOMBIE_TYPE::SPECIAL:
            return t->_zombieSpecialDic;
        case ZOMBIE_TYPE::TREASURE:
            break;
    }
    return t->_zombieTreasureDic;
}

// Null comes back both when no tables are loaded and when the chosen map is empty.
const ZombieData* DataManager::GetRandomZombieData(ZOMBIE_TYPE type) {
    const DesignTables* t = Tables();
    if (!t) return nullptr;
    const OrderedMap<int32_t, ZombieData>* map = &t->_zombieTreasureDic;
    if (type == ZOMBIE_TYPE::SPECIAL) map = &t->_zombieSpecialDic;
    if (type == ZOMBIE_TYPE::NORMAL) map = &t->_zombieNormalDic;
    std::vector<const ZombieData*> all;
    for (const auto& entry : *map) all.push_back(&entry.value);
    return DrawUniform(all);
}

const BotData* DataManager::GetBotData(int id) {
    const DesignTables* t = Tables();
    return t ? t->_botDic.Find(id) : nullptr;
}

const OrderedMap<int32_t, BotData>& DataManager::GetBotDic() {
    const DesignTables* t = Tables();
    return t ? t->_botDic : kNoTables._botDic;
}

const BotData* DataManager::GetRandomBot(const std::vector<int>& ingnoreBotIDs, int level) {
    const DesignTables* t = Tables();
    if (!t) return nullptr;
    const bool teamPoint = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
    // Bot records already playing are left out of a two-team draw.
    std::vector<int> inMatch;
    // The match is searched only in TEAM_POINT. In other modes inMatch stays empty, and a bot
    // already playing is left out only if the caller lists its id.
    if (teamPoint)
        for (AIPlayer* ai : ObjectManager::GetAIList())
            if (ai && ai->GetBotData()) inMatch.push_back(ai->GetBotData()->_id);
    std::vector<const BotData*> candidates;
    for (const auto& entry : t->_botDic) {
        const BotData& bot = entry.value;
        if (Contains(ingnoreBotIDs, bot._id)) continue;
        if (teamPoint) {
            // The two modes draw from separate pools: a TEAM_PLAYER is required here and refused
            // in the branch below.
            if (bot._type != AI_TYPE::TEAM_PLAYER || Contains(inMatch, bot._id)) continue;
        } else if (bot._type == AI_TYPE::TEAM_PLAYER) {
            continue;
        }
        // The level limit is inclusive: with level 5, a bot of _lv 5 can be drawn and one of _lv 6
        // cannot.
        if (bot._lv <= level && bot._type != AI_TYPE::STOKER) candidates.push_back(&bot);
    }
    return DrawUniform(candidates);
}

// Draws evenly among the STOKER bots, which GetRandomBot never returns; neither level nor bots
// already in the match are considered.
const BotData* DataManager::GetStokerBot() {
    const DesignTables* t = Tables();
    if (!t) return nullptr;
    std::vector<const BotData*> stalkers;
    for (const auto& entry : t->_botDic)
        if (entry.value._type == AI_TYPE::STOKER) stalkers.push_back(&entry.value);
    return DrawUniform(stalkers);
}

const BotData* DataManager::FindBotData(std::string_view name) {
    const DesignTables* t = Tables();
    if (!t) return nullptr;
    for (const auto& entry : t->_botDic)
        if (entry.value._name == name) return &entry.value;
    return nullptr;
}
