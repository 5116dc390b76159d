#include "platform/ui/layout_element.h"

#include "platform/core/game_object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace engine {

glm::vec2 LayoutElement::PreferredSizeOf(const RectTransform& element) {
    const GameObject& go = *element.gameObject();
    glm::vec2 size = element.size();
    // A group without a fitter still asks for what its children need.
    auto* group = go.GetComponent<LayoutGroup>();
    auto* fitter = go.GetComponent<ContentSizeFitter>();
    if (group && group->enabled() && !(fitter && fitter->enabled())) size = group->PreferredSize();
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth_ >= 0.0f) size.x = le->preferredWidth_;
        if (le->preferredHeight_ >= 0.0f) size.y = le->preferredHeight_;
    }
    return size;
}

}  // namespace engine
