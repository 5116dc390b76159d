#pragma once
// Named physics layers and masks. A GameObject's layer (an int 0..31) picks
// which queries see its colliders; a mask has bit n set for layer n.
//
// Built-in names: 0 "Default", 1 "Ignore Raycast", 2 "Unit", 3 "Water",
// 4 "UI", 5 "Ground". More can be named per engine with SetLayerName.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 1;
    static constexpr int kUnit = 2;
    static constexpr int kWater = 3;
    static constexpr int kUI = 4;
    static constexpr int kGround = 5;

    static constexpr int kEverything = ~0;
    // What queries use when no mask is given: all but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or out of range.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && (mask & (1 << layer)) != 0;
    }

    // Names a free layer for the current engine (which keeps its own names).
    // False without an engine, when the index is out of range or the name is
    // already used by another layer.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
