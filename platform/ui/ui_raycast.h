#pragma once
// Which interface graphics lie under a screen point, topmost first.
//
// Canvases draw in ascending sort order (equal orders: in hierarchy order),
// and inside a canvas later objects in the hierarchy draw over earlier ones;
// the topmost graphic is the last one drawn. A graphic is hit when it is
// drawn, is a raycast target, contains the point, lies inside every mask
// above it, and no canvas group above it lets rays through.
// World-space canvases are not hit.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Graphic;

struct UIRaycastHit {
    GameObject* gameObject;
    Graphic* graphic;
    int sortingOrder;
};

std::vector<UIRaycastHit> RaycastUI(const glm::vec2& screenPoint);

}  // namespace engine
