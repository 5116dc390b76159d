#pragma once
// Keeps its object facing the way the main camera faces (overhead labels and
// bars stay readable whatever the camera does). Without a main camera the
// object is left as it is.

#include "platform/core/component.h"

class CameraFacingBillboard : public engine::Behaviour {
public:
    void OnEnable() override;
    void Update() override;

    // Looks at the point one unit ahead of it along the camera's forward
    // direction, with the camera's up as up.
    void LookAt();

private:
    float _time = 0.0f;
};
