#pragma once
// The navigation mesh of the loaded map (Recast/Detour). One at a time: a
// map builds it from its walkable geometry when it loads, and building again
// replaces it (agents move onto the new one). It goes with the engine.
//
// Geometry is indexed triangles, fronts up (counter-clockwise seen from
// above) for floors; steep or upside-down faces become walls. Boxes in
// `blocked` are taken out of the walkable area: water, and the inside of
// solid obstacles (triangles only give surfaces, so the floor under a
// building would otherwise stay walkable inside it).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/triangle_mesh.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int maxAgents = 128;
};

// A box turned about the vertical axis by yaw degrees.
struct NavMeshBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float yaw = 0.0f;
};

struct NavMeshSource {
    TriangleMesh geometry;
    std::vector<NavMeshBox> blocked;
};

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    float Length() const;
};

class NavMesh {
public:
    static constexpr int kAllAreas = -1;

    // Builds and installs a new mesh; on failure the old one stays and error
    // says why.
    static bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {},
                      std::string* error = nullptr);
    static bool IsBuilt();
    // Removes the mesh; agents stay where they are until a new one comes.
    static void Clear();

    // The nearest point on the mesh within maxDistance of source.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance,
                               int areaMask = kAllAreas);
    // A path between two points near the mesh. False when either end is not
    // near the mesh; a path that cannot reach `to` ends as close as it gets
    // and is PathPartial.
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path,
                              int areaMask = kAllAreas);
    // Mesh triangles (for checks and drawing).
    static TriangleMesh Triangles();
};

}  // namespace engine
