/*
 * Resizes the line and guards its int indices, testing for negatives before the cast to size_t
 * would turn -1 into a huge index.
 */
#include "platform/render/line_renderer.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A count of zero or less empties the line.
    positions_.resize(count > 0 ? static_cast<size_t>(count) : 0, glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions_[static_cast<size_t>(index)];
}

}  // namespace engine
