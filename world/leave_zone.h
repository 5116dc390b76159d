#pragma once
// A place the evacuation ship can come to. So far: whether it is free for
// a ship, the call that sends one, and the ship's look-at point; the ship's
// approach and boarding join with the field-object subsystem.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Transform;
}

class LeaveZone : public engine::Behaviour {
public:
    // No ship is under way.
    bool IsReady() const { return !_sent; }
    // Starts the ship's approach.
    void Send() { _sent = true; }
    // The ship's "LookatPos", or null.
    engine::Transform* GetShipPos() const;

    void Start() override;
    void OnDestroy() override;

private:
    bool _sent = false;
};
