#pragma once
// An emoticon of "Data/emoticon".

#include <cstdint>
#include <string>

#include "foundation/types/design_enums.h"

struct EmoticonData {
    int32_t _id = 0;
    EMOTICON_TYPE _type = EMOTICON_TYPE::DEFAULT;
    std::string _icon;  // "Icon/Emoji/" + "icon"
    int32_t _cost = 0;
};
