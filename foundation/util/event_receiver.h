#pragma once
// Receives the animation event "Hit" of a character's attack clips; the
// character base points `_hit` at its hit handler when it initialises.

#include <functional>

#include "platform/core/component.h"

class EventReceiver : public engine::Behaviour {
public:
    std::function<void()> _hit;

    void Awake() override { RegisterAnimationEvents(); }

    // Called by the animation event that names the method "Hit".
    void Hit() {
        if (_hit) _hit();
    }

    // Makes animation events that name "Hit" reach this component (done at
    // every Awake, so it holds whatever cleared the table before).
    static void RegisterAnimationEvents();
};
