/*
 * Runs a Detour crowd over the installed mesh and keeps game objects and crowd agents in step.
 * Registered agents stay listed whether or not they hold a crowd slot; crowdIndex_ is -1 while
 * they have none, and updates retry attaching them once a crowd exists. An update first takes over
 * objects that other code moved, then steps the crowd, then writes the results back to objects
 * under way and pulls the other crowd agents back to their objects. lastPlaced_ ties these steps
 * together as the position from which outside movement is measured.
 */
#include "platform/nav/nav_system.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"

namespace engine {
namespace {

// One navigation system per engine, advanced in its animation phase.
struct EngineNav {
    // The hook captures this object's address, so the object must stay in place for as long as the
    // hook can run. nav is constructed before this body, so the hook cannot see it half made.
    explicit EngineNav(Engine& engine) {
        engine.AddHook(FramePhase::Animation, [this] { nav.Update(Time::deltaTime()); });
    }
    NavSystem nav;
};

// How far from an agent or a target the mesh is searched.
const glm::vec3 kSnapExtents{2.0f, 4.0f, 2.0f};
// Half extents, larger than the snap box: a target can find mesh about 4 units to its side, which
// an agent standing there would usually miss.
const glm::vec3 kTargetExtents{5.0f, 10.0f, 5.0f};
// Closer than this to the destination counts as arrived.
constexpr float kArriveDistance = 0.05f;
// An object moved by more than this since the agent placed it was moved by
// code: the agent follows.
constexpr float kMovedByCode = 1e-3f;

// Heading about the vertical axis in degrees, taken from where +Z ends up: facing +Z gives 0 and
// facing +X gives 90. Pitch and roll are lost.
float Yaw(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// The ranges grow with the radius: 0.4 gives a collision range of 4.8 and a path optimization
// range of 12. Avoidance type 0 selects the profile that Install adjusts, so the two must keep the
// same index.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    p.collisionQueryRange = a.radius() * 12.0f;
    p.pathOptimizationRange = a.radius() * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    return p;
}

}  // namespace

// Detour objects come from its own allocator, so they go back through the matching free functions
// and not through delete.
void NavSystem::DetourDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavSystem::DetourDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}
void NavSystem::DetourDeleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

NavSystem* NavSystem::Existing() {
    Engine* engine = Engine::CurrentOrNull();
    EngineNav* state = engine ? engine->FindState<EngineNav>() : nullptr;
    return state ? &state->nav : nullptr;
}

NavSystem* NavSystem::Get() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->State<EngineNav>().nav : nullptr;
}

NavSystem::NavSystem() : filter_(std::make_unique<dtQueryFilter>()) {}

// Agents may outlive the system, and an index into the destroyed crowd would still make them
// report being on the mesh.
NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
}

const dtQueryFilter& NavSystem::filter() const {
    return *filter_;
}

// Takes over data on success and on failure alike, so the caller must not free it. Until init
// succeeds it is freed here by hand; afterwards DT_TILE_FREE_DATA makes the mesh free it, which
// covers the later failures too. The new objects are built in locals, so a failure leaves the
// installed mesh and its agents untouched.
bool NavSystem::Install(unsigned char* data, int size, const NavMeshBuildSettings& settings,
                        std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return fail("out of memory for the navigation mesh");
    }
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("navigation mesh data was refused");
    }
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096)))
        return fail("navigation query could not start");
    std::unique_ptr<dtCrowd, DetourDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(settings.maxAgents, settings.agentRadius * 3.0f, mesh.get()))
        return fail("navigation crowd could not start");
    // Starts from the crowd's own profile so that the values not set below keep their defaults.
    dtObstacleAvoidanceParams low = *crowd->getObstacleAvoidanceParams(0);
    low.velBias = 0.5f;
    low.adaptiveDivs = 5;
    low.adaptiveRings = 2;
    low.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &low);

    // Indices belong to one crowd, so agents leave the old one while it still exists. The crowd
    // and query point into the mesh, hence the mesh is replaced last. Attaching then gives out new
    // indices and resumes destinations that were not yet reached.
    for (NavMeshAgent* a : agents_) Detach(*a);
    crowd_ = std::move(crowd);
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    settings_ = settings;
    for (NavMeshAgent* a : agents_) Attach(*a);
    return true;
}

// Agents stay registered with their destinations, so a later Install can attach them again.
void NavSystem::Clear() {
    for (NavMeshAgent* a : agents_) Detach(*a);
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

unsigned long long NavSystem::Nearest(const glm::vec3& p, const glm::vec3& halfExtents,
                                      glm::vec3* nearest) const {
    if (!query_) return 0;
    dtPolyRef ref = 0;
    float out[3];
    // The search can succeed without finding a polygon; ref is then 0 and nearest is left
    // unwritten, so callers must test the result before using the point.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &ref, out)))
        return 0;
    if (ref && nearest) *nearest = {out[0], out[1], out[2]};
    return ref;
}

void NavSystem::Register(NavMeshAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) != agents_.end()) return;
    agents_.push_back(&a);
    Attach(a);
}

void NavSystem::Unregister(NavMeshAgent& a) {
    Detach(a);
    std::erase(agents_, &a);
}

void NavSystem::Attach(NavMeshAgent& a) {
    if (!crowd_ || a.crowdIndex_ >= 0) return;
    glm::vec3 at;
    if (!Nearest(a.transform()->position(), kSnapExtents, &at))
        return;  // off the mesh: tried again each step
    dtCrowdAgentParams p = ParamsOf(a);
    int idx = crowd_->addAgent(&at.x, &p);
    if (idx < 0) {
        if (a.crowdFullReported_) return;  // tried again every step; said once
        a.crowdFullReported_ = true;
        Log::Errorf("navigation crowd is full ({} agents): '{}' stays off the mesh",
                    settings_.maxAgents, a.gameObject()->name());
        return;
    }
    a.crowdIndex_ = idx;
    // The object moves onto the mesh along with its crowd agent. Recording the same point keeps
    // the next update from taking this for a move by other code.
    a.transform()->SetPosition(at);
    a.lastPlaced_ = at;
    if (a.hasDestination_ && !a.stopped_) ResumeMoving(a);
}

void NavSystem::Detach(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0) return;
    if (crowd_) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
}

void NavSystem::ParamsChanged(NavMeshAgent& a) {
    if (!crowd_ || a.crowdIndex_ < 0) return;
    dtCrowdAgentParams p = ParamsOf(a);
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
}

bool NavSystem::SetDestination(NavMeshAgent& a, const glm::vec3& target) {
    if (!crowd_ || a.crowdIndex_ < 0) return false;
    glm::vec3 onMesh;
    if (!Nearest(target, kTargetExtents, &onMesh)) return false;
    // Stores the snapped point, not the requested one. A stopped agent only records it and sets
    // off when it is resumed.
    a.destination_ = onMesh;
    a.hasDestination_ = true;
    if (!a.stopped_) ResumeMoving(a);
    return true;
}

void NavSystem::StopMoving(NavMeshAgent& a) {
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->resetMoveTarget(a.crowdIndex_);
}

// Looks the polygon up again from the stored point, because a polygon reference is only good for
// the mesh it came from and the mesh may have been replaced since.
void NavSystem::ResumeMoving(NavMeshAgent& a) {
    if (!crowd_ || a.crowdIndex_ < 0 || !a.hasDestination_) return;
    glm::vec3 onMesh;
    dtPolyRef ref = Nearest(a.destination_, kSnapExtents, &onMesh);
    if (ref) crowd_->requestMoveTarget(a.crowdIndex_, ref, &onMesh.x);
}

// Moves the crowd agent in place, so it keeps its index. The corridor shrinks to the new polygon
// and the neighbours, corners and velocities of the old place are cleared, since they would steer
// the next step wrongly. A remaining destination therefore needs a new path request. The caller
// must make sure the agent is attached.
bool NavSystem::Teleport(NavMeshAgent& a, const glm::vec3& position) {
    glm::vec3 at;
    dtPolyRef ref = Nearest(position, kSnapExtents, &at);
    if (!ref) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    ag->corridor.reset(ref, &at.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, &at.x);
    ag->desiredSpeed = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // The object's own position, not the snapped one: with the snapped point, an object standing
    // slightly off the mesh would count as moved again at the next update.
    a.lastPlaced_ = position;
    if (a.hasDestination_ && !a.stopped_) ResumeMoving(a);
    return true;
}

bool NavSystem::Warp(NavMeshAgent& a, const glm::vec3& position) {
    glm::vec3 at;
    if (!Nearest(position, kSnapExtents, &at)) return false;
    // Dropped before Attach or Teleport runs, as both would otherwise resume the old path.
    a.hasDestination_ = false;
    a.transform()->SetPosition(at);
    if (a.crowdIndex_ < 0) {
        Attach(a);
        return a.crowdIndex_ >= 0;
    }
    StopMoving(a);
    Teleport(a, at);
    a.lastPlaced_ = at;
    return true;
}

// Adds up only the corners the crowd has at hand, which are the next few and not the whole route.
// endKnown tells whether the last of them is the end of the path; without it the sum is just a
// lower part of the distance and must not be used to decide arrival.
float NavSystem::CornerDistanceToEnd(const NavMeshAgent& a, bool* endKnown) const {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    float d = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        d += dtVdist(prev, &ag->cornerVerts[i * 3]);
        prev = &ag->cornerVerts[i * 3];
    }
    *endKnown = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (ag->ncorners == 0) {
        // No corners: at the end of its corridor.
        d = dtVdist(ag->npos, ag->corridor.getTarget());
        *endKnown = true;
    }
    return d;
}

float NavSystem::RemainingDistance(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0 || !a.hasDestination_) return 0.0f;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || a.stopped_) {
        // Not moving along a corridor: straight-line distance is all we know.
        return glm::distance(a.transform()->position(), a.destination_);
    }
    constexpr int kMax = 256;
    float pts[kMax * 3];
    int n = 0;
    // Straightens the whole corridor, unlike the arrival check, which sees only the nearest
    // corners. On a partial path this measures to the corridor's end and not to the destination.
    const dtPathCorridor& c = ag->corridor;
    if (dtStatusFailed(query_->findStraightPath(ag->npos, c.getTarget(), c.getPath(),
                                                c.getPathCount(), pts, nullptr, nullptr, &n,
                                                kMax)) ||
        n == 0)
        return glm::distance(a.transform()->position(), a.destination_);
    // From (0,0,0) round a corner at (3,0,0) to (3,0,4) gives 0 + 3 + 4 = 7; the first point is
    // the start itself and adds nothing.
    float d = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &pts[i * 3]);
        prev = &pts[i * 3];
    }
    return d;
}

NavMeshPathStatus NavSystem::PathStatus(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0) return NavMeshPathStatus::PathInvalid;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    if (!a.hasDestination_) return NavMeshPathStatus::PathComplete;
    const dtPathCorridor& c = ag->corridor;
    // A corridor that ends on another polygon than the requested one stops short of the target.
    // This is tested only once the target is valid, as before that the corridor need not lead to
    // it yet.
    if (ag->partial || (ag->targetState == DT_CROWDAGENT_TARGET_VALID && c.getPathCount() > 0 &&
                        c.getLastPoly() != ag->targetRef))
        return NavMeshPathStatus::PathPartial;
    return NavMeshPathStatus::PathComplete;
}

glm::vec3 NavSystem::Velocity(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0) return glm::vec3(0.0f);
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

void NavSystem::Update(float dt) {
    if (!crowd_) return;
    // Agents that missed the mesh, and objects moved by code since last step.
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) {
            Attach(*a);
            continue;
        }
        glm::vec3 p = a->transform()->position();
        // Done before the crowd step, so that the step starts from the object's new place.
        if (glm::distance(p, a->lastPlaced_) > kMovedByCode) Teleport(*a, p);
    }
    // Attaching and following moved objects still happen while time stands still; only the
    // simulation is skipped.
    if (dt <= 0.0f) return;
    crowd_->update(dt, nullptr);

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        bool driven = a->hasDestination_ && !a->stopped_;
        Transform* t = a->transform();
        if (!driven || !a->updatePosition_) {
            // The transform leads: pull the crowd agent back if the crowd
            // pushed it.
            glm::vec3 p = t->position();
            if (dtVdist(ag->npos, &p.x) > kMovedByCode) Teleport(*a, p);
            a->lastPlaced_ = p;
            continue;
        }
        glm::vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        t->SetPosition(pos);
        a->lastPlaced_ = pos;
        // Height is left out so that slopes do not affect the heading, and at very low speed the
        // direction means too little to turn by.
        glm::vec3 v(ag->vel[0], 0.0f, ag->vel[2]);
        if (a->updateRotation_ && glm::length(v) > 0.1f) {
            float from = Yaw(t->rotation());
            float to = glm::degrees(std::atan2(v.x, v.z));
            // Takes the shorter way round: from -170 to 170 the difference of 340 becomes -20. At
            // 120 degrees per second and a 0.1 second step the turn is limited to -12, giving
            // -182, which is the same heading as 178.
            float delta = std::remainder(to - from, 360.0f);
            float maxTurn = a->angularSpeed_ * dt;
            float turn = std::clamp(delta, -maxTurn, maxTurn);
            t->SetRotation(glm::angleAxis(glm::radians(from + turn), glm::vec3(0, 1, 0)));
        }
        bool endKnown = false;
        float toEnd = CornerDistanceToEnd(*a, &endKnown);
        // With a stopping distance of 0 the agent still arrives within 0.05, as it may never hit
        // the point exactly. Clearing hasDestination_ hands the lead back to the transform from
        // the next update on.
        if (endKnown && toEnd <= std::max(a->stoppingDistance_, kArriveDistance)) {
            crowd_->resetMoveTarget(a->crowdIndex_);
            a->hasDestination_ = false;
        }
    }
}

}  // namespace engine
