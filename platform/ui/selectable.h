#pragma once
// Base of the controls (button, slider, input field): the interactable
// switch, the pressed state and selection by the event system. A control
// reacts only while it is interactable, active and enabled, and no canvas
// group above it forbids interaction.

#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsInteractable() const;

    // A pointer went down on it and has not come up.
    bool isPressed() const { return pressed_; }
    // It is the event system's selected object.
    bool isSelected() const { return selected_; }

    // The graphic tinted by the control's state (optional).
    Graphic* targetGraphic() const { return target_.get(); }
    void SetTargetGraphic(Graphic* g) { target_ = g; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override { selected_ = true; }
    void OnDeselect() override { selected_ = false; }
    void OnDisable() override { pressed_ = false; }

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool selected_ = false;
    Ref<Graphic> target_;
};

}  // namespace engine
