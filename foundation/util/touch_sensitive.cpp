/*
 * Converts a physical drag distance to pixels for the event system that Awake looks up first. The
 * default 0.5 cm at 320 dots per inch gives 62.99, set as 62.
 */
#include "foundation/util/touch_sensitive.h"

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"

void TouchSensitive::Awake() {
    _eventSystem = GetComponent<engine::EventSystem>();
    SetDragThreshold();
}

void TouchSensitive::SetDragThreshold() {
    engine::EventSystem* events = _eventSystem.get();
    if (!events) return;
    events->SetPixelDragThreshold(
        static_cast<int>(dragThresholdCM * engine::Screen::dpi() / inchToCm));
}
