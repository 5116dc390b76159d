#pragma once
// The follow camera of the local player: a rig that the registry places on
// the player every frame, with the camera object as its child at a rest
// offset. In NORMAL mode the camera comes in front of whatever stands
// between the player and it (units aside); DIE plays the rig's death shot,
// LEAVE looks at the ship.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace engine {
class Animator;
}

class MainCamera : public engine::Behaviour {
public:
    enum class MODE { NONE = 0, NORMAL = 1, DIE = 2, LEAVE = 3 };

    // Radius of the sphere swept toward the camera, and the height above the
    // rig it starts from.
    static constexpr float SWEEP_RADIUS = 0.3f;
    static constexpr float SWEEP_HEIGHT = 1.3f;
    // The camera closes on its target by this share of the way per second.
    static constexpr float FOLLOW_RATE = 5.0f;

    // From the template: the camera object, a child of the rig.
    engine::Ref<engine::GameObject> _cameraObject;

    void SetMode(MODE mode);
    MODE GetMode() const { return _mode; }
    // One step toward where the camera should be this frame.
    void CheckDistance();
    // The camera object's transform (null without one).
    engine::Transform* GetTransform() const;
    const glm::vec3& GetTargetPosition() const { return _targetPosition; }

    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::Animator> _ani;
    MODE _mode = MODE::NONE;
    glm::vec3 _localPosition{0.0f};
    glm::vec3 _targetPosition{0.0f};
    glm::vec3 _mainCameraPos{0.0f};
    glm::quat _mainCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
};
