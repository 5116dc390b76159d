#pragma once
// The on-screen turn pad. A finger that goes down on it holds it; every
// movement of that finger writes its horizontal movement in screen pixels
// to the axis "RotH" for that frame, so the axis reads 0 in frames where the
// finger is still, and after it lets go.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class TurnPad final : public Behaviour,
                      public IPointerDownHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
public:
    const std::string& axis() const { return axis_; }
    void SetAxis(std::string name) { axis_ = std::move(name); }

    bool isPressed() const { return pressed_; }
    // Screen pixels where the current press began.
    const glm::vec2& pressPosition() const { return pressPosition_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override { Release(); }

private:
    void Release();

    std::string axis_ = "RotH";
    bool pressed_ = false;
    int pointer_ = 0;
    glm::vec2 pressPosition_{0.0f};
};

}  // namespace engine
