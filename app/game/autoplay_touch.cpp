/*
 * Finds where interface objects lie on the screen and injects taps, drags and the back key as
 * engine input. Tap aims through CentreOf, while a Finger remembers its state so that its down,
 * move and up events stay paired.
 */
#include "app/game/autoplay_touch.h"

#include "platform/core/game_object.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"

namespace app::touch {

std::optional<glm::vec2> CentreOf(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return std::nullopt;
    engine::RectTransform* rect = engine::RectTransform::Of(*go);
    if (!rect) return std::nullopt;
    auto corners = rect->GetWorldCorners();
    // Opposite corners: (100, 50) and (300, 150) give (200, 100).
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

bool Tap(engine::GameObject* go, int finger) {
    std::optional<glm::vec2> at = CentreOf(go);
    if (!at) return false;
    engine::Input::InjectTap(*at, finger);
    return true;
}

void PressBack() {
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
}

void Finger::Press(const glm::vec2& at) {
    // Ends the earlier touch first, so one id never goes down twice.
    if (down_) Lift();
    engine::Input::InjectTouchDown(id_, at);
    down_ = true;
    at_ = at;
}

void Finger::MoveTo(const glm::vec2& at) {
    if (!down_) return;
    if (at != at_) engine::Input::InjectTouchMove(id_, at);
    at_ = at;
}

void Finger::Lift() {
    if (!down_) return;
    engine::Input::InjectTouchUp(id_);
    down_ = false;
}

}  // namespace app::touch
