/*
 * Holds an agent's settings and wishes and passes its requests to the engine's NavSystem, which
 * owns the crowd and does the walking. Enabling registers the agent; disabling or destroying it
 * unregisters it, so the raw pointer the system keeps does not outlive the object. Settings are
 * stored before the system is told, so an agent outside the crowd still brings its current values
 * when it joins.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/game_object.h"
#include "platform/nav/nav_system.h"

namespace engine {

// Existing() rather than Get(), so destroying an agent does not create a navigation system.
NavMeshAgent::~NavMeshAgent() {
    if (NavSystem* nav = NavSystem::Existing()) nav->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
    if (NavSystem* nav = NavSystem::Get()) nav->Register(*this);
}

void NavMeshAgent::OnDisable() {
    // Stops where it is; the destination is forgotten as a fresh enable
    // starts without a path.
    hasDestination_ = false;
    if (NavSystem* nav = NavSystem::Existing()) nav->Unregister(*this);
}

void NavMeshAgent::SetSpeed(float s) {
    speed_ = s;
    if (NavSystem* nav = NavSystem::Existing()) nav->ParamsChanged(*this);
}

void NavMeshAgent::SetAcceleration(float a) {
    acceleration_ = a;
    if (NavSystem* nav = NavSystem::Existing()) nav->ParamsChanged(*this);
}

void NavMeshAgent::SetRadius(float r) {
    radius_ = r;
    if (NavSystem* nav = NavSystem::Existing()) nav->ParamsChanged(*this);
}

void NavMeshAgent::SetHeight(float h) {
    height_ = h;
    if (NavSystem* nav = NavSystem::Existing()) nav->ParamsChanged(*this);
}

// Fails while disabled or before a system exists. A failed call leaves the earlier destination in
// place.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavSystem* nav = NavSystem::Existing();
    if (!nav || !isActiveAndEnabled()) return false;
    if (!nav->SetDestination(*this, target)) return false;
    destinationSet_ = true;
    return true;
}

glm::vec3 NavMeshAgent::destination() const {
    return destinationSet_ ? destination_ : transform()->position();
}

bool NavMeshAgent::hasPath() const {
    return hasDestination_ && crowdIndex_ >= 0;
}

float NavMeshAgent::remainingDistance() const {
    NavSystem* nav = NavSystem::Existing();
    return nav ? nav->RemainingDistance(*this) : 0.0f;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    NavSystem* nav = NavSystem::Existing();
    return nav ? nav->PathStatus(*this) : NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    if (NavSystem* nav = NavSystem::Existing()) nav->StopMoving(*this);
}

// The destination is kept while stopped, so clearing the flag asks the crowd for a path to it
// again.
void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    NavSystem* nav = NavSystem::Existing();
    if (!nav) return;
    if (stopped)
        nav->StopMoving(*this);
    else
        nav->ResumeMoving(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavSystem* nav = NavSystem::Get();
    if (!nav || !isActiveAndEnabled()) return false;
    return nav->Warp(*this, position);
}

glm::vec3 NavMeshAgent::velocity() const {
    NavSystem* nav = NavSystem::Existing();
    return nav ? nav->Velocity(*this) : glm::vec3(0.0f);
}

}  // namespace engine
