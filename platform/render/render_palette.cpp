#include "platform/render/render_palette.h"

#include <array>

#include "platform/physics/layers.h"

namespace engine {
namespace {

struct Entry {
    std::string_view name;
    glm::vec4 color;
};

// Far apart in hue or brightness, so a glance (or a pixel test) tells them
// apart; the ground is a muted earth tone that no unit uses.
constexpr std::array<Entry, kRenderKindCount> kPalette{{
    {"custom", {0.85f, 0.85f, 0.85f, 1.0f}},
    {"own player", {0.10f, 0.45f, 1.00f, 1.0f}},
    {"team-mate", {0.15f, 0.85f, 0.30f, 1.0f}},
    {"enemy", {0.90f, 0.12f, 0.12f, 1.0f}},
    {"normal zombie", {0.50f, 0.62f, 0.20f, 1.0f}},
    {"special zombie", {0.58f, 0.22f, 0.70f, 1.0f}},
    {"treasure zombie", {1.00f, 0.80f, 0.05f, 1.0f}},
    {"item box", {0.72f, 0.42f, 0.16f, 1.0f}},
    {"projectile", {1.00f, 0.95f, 0.55f, 1.0f}},
    {"mine", {0.30f, 0.08f, 0.08f, 1.0f}},
    {"honey area", {0.85f, 0.55f, 0.15f, 0.6f}},
    {"fire area", {1.00f, 0.32f, 0.02f, 0.6f}},
    {"water", {0.12f, 0.38f, 0.80f, 0.75f}},
    {"ground", {0.62f, 0.56f, 0.42f, 1.0f}},
    {"static", {0.58f, 0.58f, 0.62f, 1.0f}},
    {"effect", {1.00f, 1.00f, 0.85f, 0.9f}},
}};

const Entry& At(RenderKind kind) {
    auto i = static_cast<size_t>(kind);
    return kPalette[i < kPalette.size() ? i : 0];
}

}  // namespace

glm::vec4 KindColor(RenderKind kind) {
    return At(kind).color;
}

std::string_view KindName(RenderKind kind) {
    return At(kind).name;
}

RenderKind KindOfLayer(int layer) {
    if (layer == LayerMask::kGround) return RenderKind::Ground;
    if (layer == LayerMask::kWater) return RenderKind::Water;
    return RenderKind::Static;
}

}  // namespace engine
