#pragma once
// The navigation state of the running engine: the Detour mesh and query, the
// crowd and its agents. Made on first use and kept in the engine's state, so
// it goes with the engine; advances the crowd in the animation phase of the frame.
// Internal to the navigation layer.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/nav_mesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;

class NavSystem {
public:
    static NavSystem* Get();
    static NavSystem* Existing();

    NavSystem();
    ~NavSystem();
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    bool Install(unsigned char* navData, int navDataSize, const NavMeshBuildSettings& settings,
                 std::string* error);
    void Clear();
    bool built() const { return query_ != nullptr; }

    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& filter() const;
    const dtNavMesh* mesh() const { return mesh_.get(); }
    // Nearest polygon and point to p within half extents; 0 when none.
    unsigned long long Nearest(const glm::vec3& p, const glm::vec3& halfExtents,
                               glm::vec3* nearest) const;

    // Agents.
    void Register(NavMeshAgent& a);
    void Unregister(NavMeshAgent& a);
    void ParamsChanged(NavMeshAgent& a);
    bool SetDestination(NavMeshAgent& a, const glm::vec3& target);
    void StopMoving(NavMeshAgent& a);
    void ResumeMoving(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, const glm::vec3& position);
    float RemainingDistance(const NavMeshAgent& a) const;
    NavMeshPathStatus PathStatus(const NavMeshAgent& a) const;
    glm::vec3 Velocity(const NavMeshAgent& a) const;

    // One crowd step for dt seconds (the animation phase).
    void Update(float dt);

private:
    void Attach(NavMeshAgent& a);
    void Detach(NavMeshAgent& a);
    bool Teleport(NavMeshAgent& a, const glm::vec3& position);
    float CornerDistanceToEnd(const NavMeshAgent& a, bool* endKnown) const;

    struct DetourDeleter {
        void operator()(dtNavMesh* m) const;
        void operator()(dtNavMeshQuery* q) const;
        void operator()(dtCrowd* c) const;
    };
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshBuildSettings settings_;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
