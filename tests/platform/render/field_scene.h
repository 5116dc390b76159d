#pragma once
// A scene on the field map as a match will show it, for the drawing tests
// and the drawing benchmark: the map, a camera rig that the move axes slide
// along the ground, the own player (a controller capsule on the root, its
// body a child) with an aim line, an enemy, a zombie, an item box, and an
// overlay canvas with a shot button at the bottom-right corner.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Camera;
class GameObject;
class Image;
}  // namespace engine

namespace rendertest {

// Where the own player stands and where its camera looks from.
inline constexpr glm::vec3 kPlayerPosition{-30.0f, 0.0f, -22.0f};
inline constexpr glm::vec3 kCameraOffset{0.0f, 7.0f, -9.0f};
// The shot button: centre in reference-screen pixels from the bottom-left.
inline constexpr glm::vec2 kShotButtonCentre{1136.0f - 140.0f, 140.0f};
inline constexpr float kShotButtonSize = 160.0f;
inline constexpr glm::vec4 kShotButtonColor{0.95f, 0.10f, 0.75f, 1.0f};

// Moves its object along the ground by the move axes, 10 m a second.
class CameraRig final : public engine::Behaviour {
public:
    void Update() override;
};

struct FieldScene {
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::Image> shotButton;
};

// Into the running engine's active scene; false when the map does not load.
bool BuildFieldScene(FieldScene& out);

}  // namespace rendertest
