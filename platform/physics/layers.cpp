/*
 * Translates between layer numbers and names and builds bit masks from names. Each lookup reads
 * the table of the engine current at that moment, so a mask built by name holds only for the names
 * set at the time. Renaming a layer later does not alter masks already made.
 */
#include "platform/physics/layers.h"

#include <array>

#include "platform/core/engine.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltIn() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[LayerMask::kDefault] = "Default";
    names[LayerMask::kIgnoreRaycast] = "Ignore Raycast";
    names[LayerMask::kUnit] = "Unit";
    names[LayerMask::kWater] = "Water";
    names[LayerMask::kUI] = "UI";
    names[LayerMask::kGround] = "Ground";
    return names;
}

struct LayerNames {
    std::array<std::string, LayerMask::kLayerCount> names = BuiltIn();
};

// The current engine's names; without an engine, the built-in ones.
const std::array<std::string, LayerMask::kLayerCount>& Names() {
    static const LayerNames builtIn;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->State<LayerNames>().names : builtIn.names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        // With the built-in names, "Unit" and "Ground" give 4 | 32 = 36.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount || name.empty()) return false;
    // Names stay unique so that NameToLayer has one answer; giving a layer the name it already has
    // succeeds.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) return false;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return false;
    e->State<LayerNames>().names[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
