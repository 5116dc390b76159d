#pragma once
// A push button: onClick is raised when a press and release land on it
// without a drag in between, while it is interactable.

#include "platform/ui/selectable.h"
#include "platform/ui/signal.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
