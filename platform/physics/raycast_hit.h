#pragma once
// What a query hit. The collider pointer is valid within the calling frame
// only; keep a Ref to its object if it must outlive the call.

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
