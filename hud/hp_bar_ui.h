#pragma once
// The HP bar over a unit's head: shown for a while after the unit is hit,
// scaled to the unit's share of HP, and hidden when the unit dies.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
}
class Unit;

class HPBarUI : public engine::Behaviour {
public:
    // Set in the template: the bar, drawn by its horizontal scale.
    engine::Ref<engine::Image> _bar;

    // Adds seconds of visibility.
    void SetOn(float time);
    bool IsShown() const;
    float GetTime() const { return _time; }

    void Awake() override;
    void Update() override;

private:
    void Show(bool on);

    engine::Ref<Unit> _unit;
    float _maxHp = 0.0f;
    float _currentHp = 0.0f;
    float _time = 0.0f;
};
