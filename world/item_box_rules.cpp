/*
 * Answers what each kind of box is from one constant table, indexed by the kind's value. The
 * lookups go through Row, which sends an invalid kind to the empty row 0. On top of the table
 * stand the count drawn at creation and the two pick-up rules, which depend only on their
 * arguments apart from the random draw. ItemBoxClaim keeps the single grant.
 */
#include "world/item_box_rules.h"

#include <array>

#include "foundation/data/records/item_data.h"
#include "foundation/data/records/weapon_data.h"
#include "platform/core/random.h"

namespace {

// A row's position is its kind's enum value, so a new kind needs its row at that same index.
struct KindRow {
    std::string_view record;
    ItemBoxRules::Effect effect;
    WEAPON_DETAIL weaponClass;
    std::optional<INVENTORY> slot;
};

using E = ItemBoxRules::Effect;
using W = WEAPON_DETAIL;
using I = INVENTORY;

// By kind value, 0 to 22.
constexpr std::array<KindRow, 23> kKinds{{
    {"", E::NONE, W::NONE, std::nullopt},
    {"smg", E::WEAPON, W::SMG, std::nullopt},
    {"ar", E::WEAPON, W::AR, std::nullopt},
    {"sg", E::WEAPON, W::SG, std::nullopt},
    {"sr", E::WEAPON, W::SR, std::nullopt},
    {"pan", E::EQUIPMENT, W::NONE, I::PAN},
    {"helmet", E::EQUIPMENT, W::NONE, I::HELMET},
    {"heal", E::CONSUMABLE, W::NONE, I::HEAL},
    {"drink", E::CONSUMABLE, W::NONE, I::DRINK},
    {"rpg", E::WEAPON, W::RPG, std::nullopt},
    {"shoes", E::EQUIPMENT, W::NONE, I::SHOES},
    {"scope", E::EQUIPMENT, W::NONE, I::SCOPE},
    {"armor", E::EQUIPMENT, W::NONE, I::ARMOR},
    {"bandage", E::CONSUMABLE, W::NONE, I::BANDAGE},
    {"bomb", E::CONSUMABLE, W::NONE, I::BOMB},
    {"food_zombie", E::COINS, W::NONE, std::nullopt},
    {"food_player", E::COINS, W::NONE, std::nullopt},
    {"food_special", E::COINS, W::NONE, std::nullopt},
    {"food_dropbox", E::COINS, W::NONE, std::nullopt},
    {"minigun", E::WEAPON, W::MINIGUN, std::nullopt},
    {"food_treasure", E::COINS, W::NONE, std::nullopt},
    {"chicken", E::CHICKEN, W::NONE, std::nullopt},
    {"food_fake", E::COINS, W::NONE, std::nullopt},
}};

// Keeps the index in bounds: -1 or 23 yields row 0, with no record, effect, class or slot.
const KindRow& Row(ITEMBOX_TYPE kind) {
    return ItemBoxRules::IsValid(kind) ? kKinds[static_cast<size_t>(kind)] : kKinds[0];
}

}  // namespace

bool ItemBoxRules::IsValid(ITEMBOX_TYPE kind) {
    const auto v = static_cast<int32_t>(kind);
    // Kind 0 has a row but is not valid; with 23 rows the valid values are 1 to 22.
    return v >= 1 && v < static_cast<int32_t>(kKinds.size());
}

std::string_view ItemBoxRules::RecordName(ITEMBOX_TYPE kind) {
    return Row(kind).record;
}

bool ItemBoxRules::IsWeapon(ITEMBOX_TYPE kind) {
    // False for the chicken, whose effect is CHICKEN, so it follows the rules of the other boxes
    // on contact.
    return Row(kind).effect == Effect::WEAPON;
}

bool ItemBoxRules::IsSpecial(ITEMBOX_TYPE kind) {
    return kind == ITEMBOX_TYPE::RPG || kind == ITEMBOX_TYPE::MINIGUN;
}

WEAPON_DETAIL ItemBoxRules::WeaponClass(ITEMBOX_TYPE kind) {
    return Row(kind).weaponClass;
}

ItemBoxRules::Effect ItemBoxRules::EffectOf(ITEMBOX_TYPE kind) {
    return Row(kind).effect;
}

std::optional<INVENTORY> ItemBoxRules::Slot(ITEMBOX_TYPE kind) {
    return Row(kind).slot;
}

int ItemBoxRules::CountAtCreation(ITEMBOX_TYPE kind, const ItemData* record,
                                  const WeaponData* mounted, std::optional<int> carried) {
    int count = 0;
    if (IsWeapon(kind)) {
        count = mounted ? mounted->_bulletNum : 0;
    } else if (IsValid(kind) && record) {
        // The upper bound of Range is exclusive, hence the + 1: min 2 and max 5 call Range(2, 6)
        // and draw 2 to 5.
        count = record->_min == record->_max
                    ? record->_min
                    : engine::Random::Range(record->_min, record->_max + 1);
    }
    // Applied last, so it wins for every kind, even when it is 0.
    if (carried) count = *carried;
    return count;
}

bool ItemBoxRules::AutoPickUp(ITEMBOX_TYPE kind, const Taker& taker) {
    if (!taker.exists || !taker.active || taker.zombiePlayTypeMatch || taker.zombieForm)
        return false;
    // With an AR in hand an AR box is taken, while an SMG box is not and is left to Offered.
    if (IsWeapon(kind)) return taker.mainWeaponEmpty || taker.mainWeaponClass == WeaponClass(kind);
    return IsValid(kind);
}

bool ItemBoxRules::Offered(ITEMBOX_TYPE kind, const Taker& taker) {
    return taker.exists && !taker.zombiePlayType && IsWeapon(kind) && !AutoPickUp(kind, taker);
}

bool ItemBoxClaim::Grant(int actor) {
    // Only the first call stores an actor: calls with 3, 5 and 3 answer true, false and true.
    if (!_grantedTo) _grantedTo = actor;
    return *_grantedTo == actor;
}
