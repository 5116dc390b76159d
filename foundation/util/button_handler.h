#pragma once
// Pointer positions to callbacks: the layout editor's movable controls hang
// their drag logic on this. Each callback, when set, gets the pointer's
// screen position in pixels.

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/pointer_event.h"

class ButtonHandler : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IDragHandler {
public:
    using PointerEvent = std::function<void(glm::vec2 screenPosition)>;

    PointerEvent DragEvent;
    PointerEvent DownEvent;
    PointerEvent UpEvent;

    void OnPointerDown(engine::PointerEventData& e) override {
        if (DownEvent) DownEvent(e.position);
    }
    void OnDrag(engine::PointerEventData& e) override {
        if (DragEvent) DragEvent(e.position);
    }
    void OnPointerUp(engine::PointerEventData& e) override {
        if (UpEvent) UpEvent(e.position);
    }
};
