#include "foundation/util/camera_facing_billboard.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void CameraFacingBillboard::OnEnable() {
    _time = 0.0f;
    LookAt();
}

void CameraFacingBillboard::Update() { LookAt(); }

void CameraFacingBillboard::LookAt() {
    engine::GameObject* camera = engine::GameObject::FindWithTag(kMainCameraTag);
    if (!camera) return;
    const engine::Transform* cam = camera->transform();
    engine::Transform* self = transform();
    self->LookAt(self->position() + cam->forward(), cam->up());
}
