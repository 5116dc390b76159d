/*
 * Works out the size an object asks of its layout group, and marks the layout dirty whenever an
 * input to that answer changes. Elements register on construction and unregister on destruction,
 * so lookups by object can find them.
 */
#include "platform/ui/layout_element.h"

#include "platform/core/game_object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

LayoutElement::LayoutElement() {
    ui_detail::AddLive(this);
}
LayoutElement::~LayoutElement() {
    ui_detail::RemoveLive(this);
}
void LayoutElement::OnEnable() {
    ui_detail::MarkLayoutDirty();
}
void LayoutElement::OnDisable() {
    ui_detail::MarkLayoutDirty();
}

glm::vec2 LayoutElement::PreferredSizeOf(const RectTransform& element) {
    const GameObject& go = *element.gameObject();
    auto enabled = [](const Behaviour& b) { return b.enabled(); };
    glm::vec2 size = element.size();
    // A group without a fitter still asks for what its children need.
    if (auto* group = ui_detail::LiveOn<LayoutGroup>(go, enabled);
        group && !ui_detail::LiveOn<ContentSizeFitter>(go, enabled))
        size = group->PreferredSize();
    // Overrides apply per axis and come last: a group needing 200 x 80 with preferred height 40
    // and width -1 gives 200 x 40.
    if (auto* le = ui_detail::LiveOn<LayoutElement>(go, enabled)) {
        if (le->preferredWidth_ >= 0.0f) size.x = le->preferredWidth_;
        if (le->preferredHeight_ >= 0.0f) size.y = le->preferredHeight_;
    }
    return size;
}

void LayoutElement::SetIgnoreLayout(bool on) {
    ignoreLayout_ = on;
    ui_detail::MarkLayoutDirty();
}

void LayoutElement::SetPreferredWidth(float w) {
    preferredWidth_ = w;
    ui_detail::MarkLayoutDirty();
}

void LayoutElement::SetPreferredHeight(float h) {
    preferredHeight_ = h;
    ui_detail::MarkLayoutDirty();
}

}  // namespace engine
