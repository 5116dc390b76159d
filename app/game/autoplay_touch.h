#pragma once
// What the scripted player does with its hands: taps on interface objects,
// fingers held and dragged on the screen, and the back key. Everything goes
// through the injected input, so the game sees what a finger would do; the
// events take effect at the start of the next frame.

#include <optional>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

namespace app::touch {

// Screen pixels of an interface object's centre; none when it is missing or
// not shown.
std::optional<glm::vec2> CentreOf(engine::GameObject* go);
// A tap on the object's centre; false when it is missing or not shown.
bool Tap(engine::GameObject* go, int finger);
// The back key pressed and let go.
void PressBack();

// One finger that stays on the screen across frames.
class Finger {
public:
    explicit Finger(int id) : id_(id) {}

    bool down() const { return down_; }
    const glm::vec2& at() const { return at_; }
    void Press(const glm::vec2& at);
    void MoveTo(const glm::vec2& at);
    void Lift();

private:
    int id_;
    bool down_ = false;
    glm::vec2 at_{0.0f};
};

}  // namespace app::touch
