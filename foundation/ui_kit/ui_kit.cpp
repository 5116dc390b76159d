/*
 * Assembles interface objects from a game object, a rect transform and the components each kind
 * needs. AddElement does the placing for texts, images and buttons, while AddPanel stretches to
 * its parent instead. AddButton builds on AddElement and AddText, and LabelOf later finds the
 * label again by its child name.
 */
#include "foundation/ui_kit/ui_kit.h"

namespace uikit {

namespace {
constexpr glm::vec4 kButtonColor{0.16f, 0.2f, 0.27f, 0.9f};
}  // namespace

engine::Canvas* MakeScreenCanvas(engine::GameObject& root) {
    engine::RectTransform::Of(root);
    return root.AddComponent<engine::Canvas>();
}

engine::GameObject* AddPanel(engine::Transform* parent, const std::string& name, bool background) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(*go)->StretchToParent();
    // Black at 60 percent opacity, so what lies behind the panel shows through dimmed.
    if (background) go->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
    return go;
}

engine::GameObject* AddElement(engine::Transform* parent, const std::string& name,
                               const glm::vec2& position, const glm::vec2& size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = engine::RectTransform::Of(*go);
    // Both anchors sit at the parent's centre, so the size delta is the element's whole size and
    // the position is an offset from that centre. With the anchors apart, the size would also
    // depend on the parent.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

engine::Text* AddText(engine::Transform* parent, const std::string& name, const std::string& text,
                      const glm::vec2& position, const glm::vec2& size, int fontSize) {
    engine::Text* t = AddElement(parent, name, position, size)->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Keeps the text from taking pointer hits meant for what is under it, such as the image of a
    // button.
    t->SetRaycastTarget(false);
    return t;
}

engine::Image* AddImage(engine::Transform* parent, const std::string& name,
                        const glm::vec2& position, const glm::vec2& size) {
    engine::Image* image = AddElement(parent, name, position, size)->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

engine::Button* AddButton(engine::Transform* parent, const std::string& name,
                          const std::string& label, const glm::vec2& position,
                          const glm::vec2& size) {
    engine::GameObject* go = AddElement(parent, name, position, size);
    // Dark slate so the white label reads on a button that has no sprite.
    go->AddComponent<engine::Image>()->SetColor(kButtonColor);
    auto* button = go->AddComponent<engine::Button>();
    // The name "Text" is the one LabelOf searches for, so the two must change together. The label
    // is as large as the button, which centres the text on it.
    AddText(go->transform(), "Text", label, {0, 0}, size);
    return button;
}

// Gives null for a null button and for one without a child named "Text".
engine::Text* LabelOf(engine::Button* button) {
    if (!button) return nullptr;
    engine::Transform* t = button->transform()->Find("Text");
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace uikit
