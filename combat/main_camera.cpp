/*
 * Moves the camera object within its rig and switches between the camera modes. Awake stores the
 * rest pose, which SetMode puts back on entering NORMAL, so Awake has to run first. CheckDistance
 * then sweeps from the rig toward the rest offset, takes a target from the result and eases the
 * camera to it; it is a single step and needs calling every frame.
 */
#include "combat/main_camera.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "combat/movement_rules.h"
#include "combat/player.h"
#include "match/object_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "world/leave_zone.h"

void MainCamera::Awake() {
    _ani = gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (engine::Transform* cam = GetTransform()) {
        _mainCameraPos = cam->localPosition();
        _mainCameraRot = cam->localRotation();
    }
}

void MainCamera::Start() {
    if (engine::Transform* cam = GetTransform())
        _localPosition = _targetPosition = cam->localPosition();
    // The mode starts as NONE, so this call is not cut short by the same-mode check unless NORMAL
    // was set earlier.
    SetMode(MODE::NORMAL);
}

engine::Transform* MainCamera::GetTransform() const {
    engine::GameObject* cam = _cameraObject.get();
    return cam ? cam->transform() : nullptr;
}

void MainCamera::SetMode(MODE mode) {
    // Setting the current mode again neither restarts the death animation nor snaps the camera
    // back to rest.
    if (mode == _mode) return;
    _mode = mode;
    engine::Animator* ani = _ani.get();
    switch (mode) {
        case MODE::NORMAL:
            // The animator is switched off before the rest pose is restored, so that it does not
            // go on driving the camera.
            if (ani) ani->SetEnabled(false);
            if (engine::Transform* cam = GetTransform()) {
                cam->SetLocalPosition(_mainCameraPos);
                cam->SetLocalRotation(_mainCameraRot);
                _localPosition = _targetPosition = cam->localPosition();
            }
            break;
        case MODE::DIE:
            if (ani) {
                ani->SetEnabled(true);
                ani->Play("Die");
            }
            break;
        case MODE::LEAVE:
            break;
        default:
            if (ani) ani->SetEnabled(false);
            break;
    }
}

void MainCamera::CheckDistance() {
    if (_mode == MODE::LEAVE) {
        LeaveZone* zone = ObjectManager::GetLeaveZone();
        // Here the rig itself turns, not the camera child; without a zone or ship it keeps its
        // rotation.
        if (engine::Transform* look = zone ? zone->GetShipPos() : nullptr)
            transform()->LookAt(look->position());
        return;
    }
    if (_mode != MODE::NORMAL) return;
    engine::Transform* cam = GetTransform();
    if (!cam) return;

    const glm::vec3 origin = transform()->position() + glm::vec3(0.0f, SWEEP_HEIGHT, 0.0f);
    // The offset is stored in rig space, so it is rotated into world space for the sweep.
    const glm::vec3 offset = transform()->rotation() * _localPosition;
    const float length = glm::length(_localPosition);
    engine::RaycastHit hit;
    bool blocked = false;
    // A zero offset has no direction; skipping the sweep avoids a division by zero.
    if (length > 0.0f) {
        const int mask = engine::LayerMask::kEverything & ~(1 << engine::LayerMask::kUnit);
        blocked =
            engine::Physics::SphereCast(origin, SWEEP_RADIUS, offset / length, hit, length, mask);
    }
    if (blocked) {
        Player* local = ObjectManager::GetPlayer();
        // The mask leaves out the unit layer only, so the player's own object could still be hit
        // on another layer. The camera then holds its place for this frame.
        if (local && hit.gameObject() == local->gameObject()) return;
    }
    _targetPosition = MovementRules::CameraTarget(_localPosition, blocked, hit.distance);
    // At a dt of 0.02 the camera covers a tenth of the remaining way. The limit of 1 stops frames
    // longer than 0.2 s from overshooting the target.
    const float t = std::min(1.0f, FOLLOW_RATE * engine::Time::deltaTime());
    cam->SetLocalPosition(cam->localPosition() + (_targetPosition - cam->localPosition()) * t);
}
