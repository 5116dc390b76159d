/*
 * Filters the item list for an air drop's next box and keeps the tally behind that filter, so
 * Count must follow each draw before Candidates is asked again.
 */
#include "world/air_drop_contents.h"

#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "world/item_box_rules.h"

glm::vec3 AirDropContents::PlaceOffset(int index, const glm::vec3& right,
                                       const glm::vec3& forward) {
    // Even indices take the positive side: index 3 gives forward times -1, one metre behind the
    // crate.
    const float side = index % 2 == 0 ? 1.0f : -1.0f;
    return (index < 2 ? right : forward) * (side * PLACE_DISTANCE);
}

std::vector<const ItemData*> AirDropContents::Candidates(
    const std::vector<const ItemData*>& list) const {
    std::vector<const ItemData*> out;
    for (const ItemData* item : list) {
        if (!item || item->_name == COIN_RECORD) continue;
        if (_weaponCount >= MAX_WEAPONS) {
            if (item->_type == ITEM_TYPE::WEAPON) continue;
        } else if (_specialCount >= MAX_SPECIALS && DataManager::IsSpecialItemData(item)) {
            // With one special drawn the counts are 1 and 1, so ordinary weapons still pass.
            continue;
        }
        out.push_back(item);
    }
    return out;
}

void AirDropContents::Count(ITEMBOX_TYPE kind) {
    if (!ItemBoxRules::IsWeapon(kind)) return;
    ++_weaponCount;
    if (ItemBoxRules::IsSpecial(kind)) ++_specialCount;
}
