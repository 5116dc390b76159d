#pragma once
// Pointer positions to callbacks: the layout editor's movable controls hang
// their drag logic on this. The UI event system calls the three OnPointer
// methods with the pointer's screen position in pixels.

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/component.h"

class ButtonHandler : public engine::Behaviour {
public:
    using PointerEvent = std::function<void(glm::vec2 screenPosition)>;

    PointerEvent DragEvent;
    PointerEvent DownEvent;
    PointerEvent UpEvent;

    void OnPointerDown(glm::vec2 position) {
        if (DownEvent) DownEvent(position);
    }
    void OnDrag(glm::vec2 position) {
        if (DragEvent) DragEvent(position);
    }
    void OnPointerUp(glm::vec2 position) {
        if (UpEvent) UpEvent(position);
    }
};
