#pragma once
// A pack of the shop, "Data/shop".

#include <cstdint>
#include <string>

struct ShopData {
    int32_t _index = 0;
    std::string _tab;     // "human" or "zombie"
    int32_t _cost = 0;    // price tier (StringManager::GetShopString)
    int32_t _value = 0;   // currency the pack gives
    int32_t _bonus = 0;   // shown with the pack when above 0
    std::string _pID;     // product id in the main app store
    std::string _onePID;  // product id in the second Android app store
};
