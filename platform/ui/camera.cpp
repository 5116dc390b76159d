/*
 * Converts points between world and screen along the axes of the camera's transform. Both
 * directions go through coordinates from -1 to 1 and share HalfExtent, so a change to one mapping
 * must be mirrored in the other. In perspective the visible extent grows with depth; in
 * orthographic mode it is constant.
 */
#include "platform/ui/camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/screen.h"

namespace engine {

Camera* Camera::main() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::pixelWidth() const {
    return static_cast<float>(Screen::width());
}
float Camera::pixelHeight() const {
    return static_cast<float>(Screen::height());
}

float Camera::aspect() const {
    float h = pixelHeight();
    // A screen without height gives 1 instead of a division by zero.
    return h > 0.0f ? pixelWidth() / h : 1.0f;
}

glm::vec2 Camera::HalfExtent() const {
    // At the default 60 degrees this is tan(30°), about 0.577 per metre of depth.
    float halfH = orthographic_ ? orthoSize_ : std::tan(glm::radians(fov_) * 0.5f);
    return {halfH * aspect(), halfH};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform* t = transform();
    glm::vec3 d = world - t->position();
    float x = glm::dot(d, t->right()), y = glm::dot(d, t->up()), z = glm::dot(d, t->forward());
    glm::vec2 half = HalfExtent();
    glm::vec2 ndc;
    if (orthographic_) {
        ndc = {x / half.x, y / half.y};
    } else {
        // A point on the camera's plane has no screen position; keep it finite.
        float depth = std::abs(z) < 1e-6f ? (z < 0.0f ? -1e-6f : 1e-6f) : z;
        // A negative depth mirrors x and y, so callers must look at z to tell points behind the
        // camera from visible ones.
        ndc = {x / (depth * half.x), y / (depth * half.y)};
    }
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform* t = transform();
    // On a screen 1136 wide, x = 284 gives 0.25 * 2 - 1 = -0.5.
    glm::vec2 ndc(pixelWidth() > 0.0f ? screen.x / pixelWidth() * 2.0f - 1.0f : 0.0f,
                  pixelHeight() > 0.0f ? screen.y / pixelHeight() * 2.0f - 1.0f : 0.0f);
    glm::vec2 half = HalfExtent();
    // Undoes the division by depth: at z = 10 the offsets are ten times those at depth 1.
    float scale = orthographic_ ? 1.0f : screen.z;
    return t->position() + t->right() * (ndc.x * half.x * scale) +
           t->up() * (ndc.y * half.y * scale) + t->forward() * screen.z;
}

CameraRay Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 nearPoint = ScreenToWorldPoint({screen, near_});
    // Orthographic rays are parallel; perspective rays fan out from the camera's position through
    // the near point.
    if (orthographic_) return {nearPoint, transform()->forward()};
    glm::vec3 dir = nearPoint - transform()->position();
    float len = glm::length(dir);
    return {nearPoint, len > 0.0f ? dir / len : transform()->forward()};
}

}  // namespace engine
