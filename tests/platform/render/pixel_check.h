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

inline bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 3.0f / 255.0f) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

// Centre of the pixels that show a colour (any brightness), and how many,
// looking at every second pixel.
inline std::pair<glm::vec2, int> Blob(const engine::render::PixelImage& img,
                                      const glm::vec3& color) {
    glm::vec2 sum(0.0f);
    int n = 0;
    const glm::vec3 want = Direction(color);
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x < img.width; x += 2)
            if (glm::distance(Direction(PixelAt(img, x, y)), want) < 0.08f) {
                sum += glm::vec2(x, y);
                ++n;
            }
    return {n ? sum / static_cast<float>(n) : glm::vec2(-1.0f), n};
}

}  // namespace rendertest
