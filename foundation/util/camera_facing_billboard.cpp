/*
 * Turns the object by the camera's direction and not towards its position, so objects at the edge
 * of the view stay parallel to those in the middle.
 */
#include "foundation/util/camera_facing_billboard.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/camera.h"

void CameraFacingBillboard::OnEnable() {
    _time = 0.0f;
    LookAt();
}

void CameraFacingBillboard::Update() {
    LookAt();
}

void CameraFacingBillboard::LookAt() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Transform* cam = camera->transform();
    engine::Transform* self = transform();
    self->LookAt(self->position() + cam->forward(), cam->up());
}
