#pragma once
// What a pointer event handler is told, and the handler interfaces.
//
// A component takes part in pointer events by implementing one or more of
// the interfaces below. The event system finds the topmost graphic under the
// pointer and hands each event to the nearest object, from that graphic
// upwards, with a component that handles it; every such component of that
// object gets it (when active and enabled).
//
// Touches are pointers with their finger id; the mouse is pointer
// kMousePointerId.

#include <glm/glm.hpp>

#include "platform/core/ref.h"

namespace engine {

class GameObject;

inline constexpr int kMousePointerId = -1;

struct PointerEventData {
    int pointerId = kMousePointerId;
    // Screen pixels, origin bottom-left.
    glm::vec2 position{0.0f};
    // Movement since the pointer's previous event.
    glm::vec2 delta{0.0f};
    // Where the pointer went down.
    glm::vec2 pressPosition{0.0f};
    // The topmost interface object under the pointer now (null over nothing).
    Ref<GameObject> pointerCurrentRaycast;
    // The object that took the press (gets up and click).
    Ref<GameObject> pointerPress;
    // The object that takes the drag.
    Ref<GameObject> pointerDrag;
    // A drag has begun: the press will not become a click.
    bool dragging = false;
    // Handlers of OnInitializePotentialDrag may switch the threshold off to
    // get drag events from the first movement (sticks, sliders).
    bool useDragThreshold = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

// A press and release on the same object without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// Sent at the press to the object that would take a drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

// Once the pointer has moved the drag threshold from where it went down.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

// Every movement while dragging, the first included.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The event system's selected object changes (a press selects the nearest
// selectable object under the pointer, or nothing).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Every frame, after the pointer events, to the selected object (an input
// field takes the typed text here).
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

}  // namespace engine
