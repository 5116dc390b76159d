#pragma once
// A camera looking along its object's forward axis (+z), with +x to the
// right and +y up on the screen. It maps the world to the screen (labels,
// off-screen pointers, the minimap) and screen points to rays into the world
// (aiming, ground picks). Screen points are pixels from the bottom-left
// corner; their z is the depth in metres along the camera's forward axis,
// negative for points behind the camera.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

// Kept apart from the physics layer's own types; origin and unit direction.
struct CameraRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Behaviour {
public:
    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main();

    // Vertical field of view in degrees (perspective cameras).
    float fieldOfView() const { return fov_; }
    void SetFieldOfView(float degrees) { fov_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view's height in metres (orthographic cameras).
    float orthographicSize() const { return orthoSize_; }
    void SetOrthographicSize(float s) { orthoSize_ = s; }

    // The screen it draws on: the whole screen.
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // x and y from 0 to 1 across the view; z the depth.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // A screen point with its depth (z) back to the world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point (its z is ignored).
    CameraRay ScreenPointToRay(const glm::vec2& screen) const;

private:
    // Half the view's extent at depth 1 (perspective) or in metres (orthographic).
    glm::vec2 HalfExtent() const;

    float fov_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthoSize_ = 5.0f;
};

}  // namespace engine
