#pragma once
// A kind of equipment or consumable of "Data/inventory".

#include <cstdint>
#include <string>

#include "foundation/data/template_ref.h"
#include "foundation/types/game_enums.h"

namespace engine {
class AudioClip;
}

struct InventoryData {
    int32_t _id = 0;
    std::string _name;  // the kind's word
    INVENTORY _type = INVENTORY::HELMET;
    float _value = 0;     // effect amount (for SHOES the speed added per pair)
    float _limit = 0;     // health limit of a recovery consumable
    float _castTIme = 0;  // seconds a use takes
    TemplateRef _effect;  // whole resource path
    std::string _icon;
    const engine::AudioClip* _castSound = nullptr;
    const engine::AudioClip* _effectSound = nullptr;
};
