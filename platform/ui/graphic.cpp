/*
 * Registers every graphic with ui_detail from construction to destruction, and looks up its
 * canvas, rectangle and group alpha afresh on each call instead of storing them.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

Graphic::Graphic() {
    ui_detail::AddLive(this);
}
Graphic::~Graphic() {
    ui_detail::RemoveLive(this);
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(*gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(*gameObject());
}

bool Graphic::isDrawn() const {
    if (!isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    return c && c->isShown();
}

float Graphic::effectiveAlpha() const {
    // A colour alpha of 0.5 under one group of 0.5 gives 0.25.
    return color_.w * CanvasGroup::AlphaOf(*gameObject());
}

}  // namespace engine
