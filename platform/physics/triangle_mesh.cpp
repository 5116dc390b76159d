/*
 * Builds and combines indexed triangle lists: meshes can be checked, merged under a transform, or
 * generated as a box.
 */
#include "platform/physics/triangle_mesh.h"

namespace engine {

bool TriangleMesh::IsValid() const {
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= vertices.size()) return false;
    return true;
}

void TriangleMesh::Append(const TriangleMesh& other, const glm::mat4& transform) {
    auto base = static_cast<uint32_t>(vertices.size());
    for (const auto& v : other.vertices)
        vertices.push_back(glm::vec3(transform * glm::vec4(v, 1.0f)));
    // Shifted by the vertex count from before the append: with 8 vertices already here, index 0 of
    // other becomes 8, its first copied vertex.
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

TriangleMesh TriangleMesh::Box(const glm::vec3& center, const glm::vec3& size) {
    TriangleMesh m;
    glm::vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        m.vertices.push_back(
            center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    }
    // Corner bits: x=1, y=2, z=4. Each face counter-clockwise seen from outside.
    const uint32_t faces[6][4] = {
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    };
    for (const auto& f : faces) {
        // Splits the quad from its first to its third corner, keeping the winding: -x gives 0,4,6
        // and 0,6,2.
        m.indices.insert(m.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
    return m;
}

}  // namespace engine
