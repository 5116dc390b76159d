#pragma once
// One colour per kind of world object. Game code states what an object is
// (a Body's kind); the palette decides how it looks, so the own player is
// the same blue in every scene and tests can tell kinds apart by colour.
// Objects drawn from their colliders alone take the colour of their physics
// layer: "Ground" ground, "Water" water, anything else static geometry.

#include <string_view>

#include <glm/glm.hpp>

namespace engine {

enum class RenderKind {
    Custom,  // the colour set on the body
    OwnPlayer,
    TeamMate,
    Enemy,
    NormalZombie,
    SpecialZombie,
    TreasureZombie,
    ItemBox,
    Projectile,
    Mine,
    HoneyArea,
    FireArea,
    Water,
    Ground,
    Static,
    Effect,
};

inline constexpr int kRenderKindCount = static_cast<int>(RenderKind::Effect) + 1;

// Red, green, blue, alpha, each 0..1. Areas and water are see-through.
glm::vec4 KindColor(RenderKind kind);
std::string_view KindName(RenderKind kind);
// The kind of an object without a body, from its collider's layer.
RenderKind KindOfLayer(int layer);

}  // namespace engine
