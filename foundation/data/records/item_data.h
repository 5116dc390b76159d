#pragma once
// A field item of "Data/item": what boxes and kills drop.

#include <cstdint>
#include <string>

#include "foundation/types/game_enums.h"

namespace engine {
class AudioClip;
}

struct ItemData {
    int32_t _id = 0;
    ITEM_TYPE _type = ITEM_TYPE::NONE;
    std::string _name;
    int32_t _zombie = 0;          // weight in a NORMAL drop (a zombie's)
    int32_t _specialZombie = 0;   // weight in a SPECIAL drop
    int32_t _dropbox = 0;         // weight in an air drop; above 0 also a possible air-drop content
    int32_t _player = 0;          // weight in a player's or bot's drop
    int32_t _treasureZombie = 0;  // stored only
    int32_t _chickenbox = 0;      // above 0: a possible chicken-box content
    int32_t _min = 0;             // smallest count a box of this item holds
    int32_t _max = 0;             // largest count
    const engine::AudioClip* _pickUpSound = nullptr;  // "Sound/" + "pickup_sound"
};
