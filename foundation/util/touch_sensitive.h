#pragma once
// Sets the event system's drag threshold in centimetres rather than pixels,
// so a drag needs the same finger movement on every screen.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class EventSystem;
}

class TouchSensitive : public engine::Behaviour {
public:
    static constexpr float inchToCm = 2.54f;

    void Awake() override;

    // Threshold in whole pixels = dragThresholdCM x dots per inch / 2.54,
    // fraction dropped; nothing without an event system on this object.
    void SetDragThreshold();

    float dragThresholdCM = 0.5f;

private:
    engine::Ref<engine::EventSystem> _eventSystem;
};
