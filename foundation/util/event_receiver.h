#pragma once
// Receives the animation event "Hit" of a character's attack clips; the
// character base points `_hit` at its hit handler when it initialises.

#include <functional>

#include "platform/core/component.h"

class EventReceiver : public engine::Behaviour {
public:
    std::function<void()> _hit;

    // Called by the animation event that names the method "Hit".
    void Hit() {
        if (_hit) _hit();
    }
};
