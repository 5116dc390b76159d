#pragma once
// What one frame shows of the world, gathered from the scene without any
// drawing, so it can be checked headless:
//
// - Solids: each drawn Body, and the solid colliders of object trees that
//   have no Body anywhere (map geometry, plain boxes), coloured by their
//   layer. A tree with a Body (a character whose controller capsule sits on
//   the root and whose body is a child) is shown by its bodies alone, so the
//   physics shapes never show through. Triggers are never drawn. Capsules
//   become a cylinder between two spheres.
// - Bands: line renderers and trails as strips facing the camera.
// - Particles: small squares facing the camera, fading with age.
// - Lights: the enabled point lights.
//
// See-through solids (alpha below 1: water, areas) are listed apart so they
// can be drawn after everything solid.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/triangle_mesh.h"

namespace engine {
class Camera;
}

namespace engine::render {

enum class SolidShape { Box, Sphere, Cylinder, Mesh };

struct Solid {
    SolidShape shape = SolidShape::Box;
    // Unit shape (edge 1, diameter 1, height 1) to world.
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    std::shared_ptr<const TriangleMesh> mesh;  // Mesh only
    float depth = 0.0f;                        // distance along the view, for sorting
};

struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f};  // times intensity
    float range = 1.0f;
};

// Seven floats a vertex: position, then red, green, blue, alpha.
struct ColoredTriangles {
    std::vector<float> vertices;
    void Add(const glm::vec3& p, const glm::vec4& c);
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec4& ca, const glm::vec4& cb);
    size_t vertexCount() const { return vertices.size() / 7; }
};

struct WorldDrawList {
    std::vector<Solid> opaque;
    std::vector<Solid> seeThrough;  // far to near
    ColoredTriangles bands;
    ColoredTriangles particles;
    std::vector<PointLight> lights;

    void Clear();
};

// Gathers the active and persistent scenes as seen from the camera.
void CollectWorld(const Camera& camera, WorldDrawList& out);

// The camera's view and projection with its own conventions (x right, y up,
// looking along +z), so a point lands on the pixel WorldToScreenPoint gives.
glm::mat4 ViewProjection(const Camera& camera);

}  // namespace engine::render
