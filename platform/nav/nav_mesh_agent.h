#pragma once
// Walks its object over the navigation mesh as one agent of the map's crowd.
// Agents advance in the animation phase of the frame.
//
// An agent only moves its object while it has a destination it has not
// reached and is not stopped; otherwise the transform leads and the agent
// follows it, so a copy placed by the network is not moved by its agent. If
// code moves the object, the agent takes the new place (snapped onto the
// mesh) at its next step. A client that hands control of an object to
// another one calls ResetPath (or disables the agent) so its copy follows
// the stream from then on. Disabling the agent leaves the object where it
// is; enabling it snaps it onto the mesh.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;

    float speed() const { return speed_; }
    void SetSpeed(float s);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float degrees) { angularSpeed_ = degrees; }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float a);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d) { stoppingDistance_ = d; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on) { updatePosition_ = on; }
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    // Heads for the nearest mesh point to target; false when the agent is
    // not on a mesh or no mesh point lies near target.
    bool SetDestination(const glm::vec3& target);
    // Where it is heading (on the mesh); its own position when it has none.
    glm::vec3 destination() const;
    bool hasPath() const;
    // Along the path to the destination; 0 without one.
    float remainingDistance() const;
    NavMeshPathStatus pathStatus() const;
    void ResetPath();

    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // Moves there at once (snapped onto the mesh) and drops the path; false
    // when no mesh point is near.
    bool Warp(const glm::vec3& position);

    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    glm::vec3 velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.4f;
    float height_ = 1.8f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool stopped_ = false;

    // Crowd state, kept by NavSystem.
    int crowdIndex_ = -1;
    bool hasDestination_ = false;  // a destination not yet reached
    bool destinationSet_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 lastPlaced_{0.0f};
    bool crowdFullReported_ = false;
};

}  // namespace engine
