#pragma once
// The on-screen move stick. A finger that goes down on it holds it (other
// fingers are ignored until it lets go); the finger's offset from the
// stick's centre, divided by the radius and kept inside the unit circle, is
// written to the axes "Horizontal" and "Vertical" (linear response) and the
// knob follows it. Letting go, or switching the stick off, returns both
// axes to 0.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class MoveStick final : public Behaviour,
                        public IPointerDownHandler,
                        public IInitializePotentialDragHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
public:
    // Canvas units from the centre to full deflection.
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    RectTransform* knob() const { return knob_.get(); }
    void SetKnob(RectTransform* k) { knob_ = k; }
    const std::string& horizontalAxis() const { return horizontalAxis_; }
    const std::string& verticalAxis() const { return verticalAxis_; }
    void SetAxes(std::string horizontal, std::string vertical);

    // The deflection, inside the unit circle.
    const glm::vec2& value() const { return value_; }
    bool isHeld() const { return held_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override { Release(); }

private:
    void Follow(const glm::vec2& screen);
    void Write(const glm::vec2& v);
    void Release();

    float radius_ = 100.0f;
    Ref<RectTransform> knob_;
    std::string horizontalAxis_ = "Horizontal";
    std::string verticalAxis_ = "Vertical";
    glm::vec2 value_{0.0f};
    bool held_ = false;
    int pointer_ = 0;
};

}  // namespace engine
