#pragma once
// The screen the interface is laid out on: pixels, origin at the bottom-left
// corner. Its size comes from the device facts; layouts are designed for the
// reference screen and scaled by their canvas.

#include <glm/glm.hpp>

namespace engine {

inline constexpr float kReferenceScreenWidth = 1136.0f;
inline constexpr float kReferenceScreenHeight = 640.0f;

class Screen {
public:
    static int width();
    static int height();
    static glm::vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Dots per inch; 0 when the device does not tell.
    static float dpi();
};

}  // namespace engine
