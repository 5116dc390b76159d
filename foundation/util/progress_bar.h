#pragma once
// An image whose width shows a rate: at rate r the image is r times its full
// width, at full height. The full size is taken from the image once, on the
// first frame or the first SetRate.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
}

class ProgressBar : public engine::Behaviour {
public:
    void Start() override { Initialize(); }

    // Once: takes the image on this object and its current size.
    void Initialize();
    // The rate clamped to [0, 1] (not a number counts as 0).
    void SetRate(float rate);
    // The share of the way from start to end that current has gone; a bar
    // whose start equals its end is full once current reaches it, else empty.
    void SetRate(float start, float end, float current);
    // Replaces the full size and shows the stored rate again.
    void SetOriginSize(float x, float y);

    float rate() const { return _rate; }
    const glm::vec2& originSize() const { return _originSize; }

private:
    void Show();

    bool _initialized = false;
    glm::vec2 _originSize{0.0f, 0.0f};
    engine::Ref<engine::Image> _image;
    float _rate = 1.0f;
};
