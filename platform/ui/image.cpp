/*
 * Limits the fill amount and takes an element's size from its sprite.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN needs its own test, since clamp would return it unchanged.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    rectTransform()->SetSize(
        {static_cast<float>(sprite_->width()), static_cast<float>(sprite_->height())});
}

}  // namespace engine
