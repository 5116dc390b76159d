#pragma once
// Small builders for interface templates: a screen canvas at a root, panels,
// texts, images and buttons placed under a parent. Template builders use
// them so every window is made the same way and names its children exactly
// as the code that looks them up.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace uikit {

// Makes the root a screen canvas over the whole reference screen.
engine::Canvas* MakeScreenCanvas(engine::GameObject& root);
// A child filling its parent, with an optional background image.
engine::GameObject* AddPanel(engine::Transform* parent, const std::string& name,
                             bool background = true);
// A child element of a fixed size at an anchored position.
engine::GameObject* AddElement(engine::Transform* parent, const std::string& name,
                               const glm::vec2& position, const glm::vec2& size);
engine::Text* AddText(engine::Transform* parent, const std::string& name, const std::string& text,
                      const glm::vec2& position, const glm::vec2& size, int fontSize = 28);
engine::Image* AddImage(engine::Transform* parent, const std::string& name,
                        const glm::vec2& position, const glm::vec2& size);
// A button with an image and a child text "Text" holding the label.
engine::Button* AddButton(engine::Transform* parent, const std::string& name,
                          const std::string& label, const glm::vec2& position,
                          const glm::vec2& size);
// The label text of a button made by AddButton.
engine::Text* LabelOf(engine::Button* button);

}  // namespace uikit
