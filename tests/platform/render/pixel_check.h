#pragma once
// Reading a drawn frame: pixels by screen point (origin bottom-left, as the
// interface places things) and which kind's colour a pixel shows. Shading
// scales a colour's brightness, so kinds are told apart by their hue: the
// pixel's colour direction is compared with each candidate's.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include <glm/glm.hpp>

#include "platform/render/render_palette.h"
#include "platform/render/window/device.h"

namespace rendertest {

inline glm::vec3 PixelAt(const engine::render::PixelImage& img, int x, int yFromBottom) {
    int y = img.height - 1 - yFromBottom;
    size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return glm::vec3(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]) / 255.0f;
}

inline glm::vec3 Direction(const glm::vec3& c) {
    float len = glm::length(c);
    return len > 1e-4f ? c / len : glm::vec3(0.0f);
}

// The candidate whose colour direction is nearest the pixel's.
template <typename Key>
Key Nearest(const glm::vec3& pixel, std::initializer_list<std::pair<Key, glm::vec3>> candidates) {
    Key best = candidates.begin()->first;
    float bestDistance = 1e9f;
    for (const auto& [key, color] : candidates) {
        float d = glm::distance(Direction(pixel), Direction(color));
        if (d < bestDistance) bestDistance = d, best = key;
    }
    return best;
}

inline glm::vec3 Kind(engine::RenderKind k) {
    return glm::vec3(engine::KindColor(k));
}

}  // namespace rendertest
