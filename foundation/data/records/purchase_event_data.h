#pragma once
// A timed sale offer of "Data/event".

#include <cstdint>
#include <vector>

#include "foundation/types/design_enums.h"

struct PurchaseEventData {
    int32_t _id = 0;
    int32_t _shopIndex = 0;  // the shop pack the offer sells
    PURCHASE_EVENT_TYPE _type = PURCHASE_EVENT_TYPE::MORE_COIN;
    bool _starter = false;
    std::vector<int32_t> _skinList;
    std::vector<int32_t> _weaponList;
};
