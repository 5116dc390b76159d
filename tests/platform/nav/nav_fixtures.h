#pragma once
// A 40 m square floor at y = 0 with a 10 m building in the middle and a
// raised island at the east side that no ramp reaches.

#include "platform/nav/nav_mesh.h"

namespace navtest {

inline engine::NavMeshSource Yard() {
    engine::NavMeshSource src;
    src.geometry = engine::TriangleMesh::Box({0, -0.5f, 0}, {40, 1, 40});
    src.geometry.Append(engine::TriangleMesh::Box({0, 2, 0}, {10, 4, 10}), glm::mat4(1.0f));
    src.geometry.Append(engine::TriangleMesh::Box({30, 2.5f, 0}, {8, 1, 8}), glm::mat4(1.0f));
    src.blocked.push_back({{0, 2, 0}, {10, 4.2f, 10}});  // inside the building
    return src;
}

}  // namespace navtest
