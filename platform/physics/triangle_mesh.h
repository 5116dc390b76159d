#pragma once
// Indexed triangles, shared by mesh colliders and the navigation mesh build.
// A triangle's front is the side it is counter-clockwise from.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
    // True when the index count is a multiple of three and every index
    // names a vertex.
    bool IsValid() const;
    void Append(const TriangleMesh& other, const glm::mat4& transform);
    // A box's six faces, fronts outward.
    static TriangleMesh Box(const glm::vec3& center, const glm::vec3& size);
};

}  // namespace engine
