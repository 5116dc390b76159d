/*
 * Shows a rate by resizing the image's rect. The full size is read once before the first resize,
 * because Show overwrites the current size and a later reading would take an already shortened bar
 * as full.
 */
#include "foundation/util/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

void ProgressBar::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _image = GetComponent<engine::Image>();
    _originSize = engine::RectTransform::Of(*gameObject())->size();
}

void ProgressBar::SetRate(float rate) {
    Initialize();
    // NaN needs its own test, since std::clamp would let it through.
    _rate = std::isnan(rate) ? 0.0f : std::clamp(rate, 0.0f, 1.0f);
    Show();
}

void ProgressBar::SetRate(float start, float end, float current) {
    if (end == start) {
        SetRate(current >= end ? 1.0f : 0.0f);
        return;
    }
    // Also works downwards: start 10, end 0 and current 4 give -6 / -10 = 0.6.
    SetRate((current - start) / (end - start));
}

void ProgressBar::SetOriginSize(float x, float y) {
    Initialize();
    _originSize = {x, y};
    Show();
}

void ProgressBar::Show() {
    if (!_image) return;
    engine::RectTransform::Of(*gameObject())->SetSize({_rate * _originSize.x, _originSize.y});
}
