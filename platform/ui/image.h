#pragma once
// A picture: a sprite tinted by the colour. A filled image shows only part
// of itself, the fill amount in [0, 1], cut by the fill method (used for
// bars, cool-downs and timers).

#include <glm/glm.hpp>

#include "platform/ui/graphic.h"

namespace engine {

class Sprite;

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // May be null: a plain coloured rectangle.
    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* s) { sprite_ = s; }

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // Where the fill starts (0 = left or bottom edge, or the first corner).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; not a number (a 0/0 rate) counts as 0.
    void SetFillAmount(float amount);

    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    // Sizes the element to the sprite's pixels (nothing without a sprite).
    void SetNativeSize();

private:
    const Sprite* sprite_ = nullptr;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine
