#pragma once
// What an element asks of the layout group it is in: a preferred size, or
// to be left out. Without one, an element's preferred size is its current
// size (or, when it holds a layout group itself, what that group needs).

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class RectTransform;

class LayoutElement final : public Behaviour {
public:
    LayoutElement();
    ~LayoutElement() override;
    void OnEnable() override;
    void OnDisable() override;

    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on);
    // Negative: not set.
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float w);
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float h);

    static glm::vec2 PreferredSizeOf(const RectTransform& element);

private:
    bool ignoreLayout_ = false;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
};

}  // namespace engine
