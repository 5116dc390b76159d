#pragma once
// Base of everything an interface draws (images, texts): a colour and
// whether pointer events can hit it. A graphic sits on an object with a
// RectTransform under a Canvas; it is drawn, and can be hit, while it is
// active and enabled and every canvas above it is enabled.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    // Red, green, blue, alpha, each 0..1.
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }

    // Whether pointer events stop at this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    Canvas* canvas() const;
    RectTransform* rectTransform() const;

    // Active, enabled and under shown canvases.
    bool isDrawn() const;
    // The colour's alpha times that of the canvas groups above.
    float effectiveAlpha() const;

    ~Graphic() override;

protected:
    Graphic();

private:
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget_ = true;
};

}  // namespace engine
