#pragma once
// An item lying on the map. So far: its kind, and its place in the match
// registry; the pick-up rules join with the field-object subsystem.

#include "platform/core/component.h"
#include "world/itembox_type.h"

class ItemBox : public engine::Behaviour {
public:
    // Set by its template.
    ITEMBOX_TYPE _itemType = ITEMBOX_TYPE::NULL_;

    ITEMBOX_TYPE GetItemType() const { return _itemType; }

    void Awake() override;
    void OnDestroy() override;
};
