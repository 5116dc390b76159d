#pragma once
// Passes named animation events of its object to one callback.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"

class AnimationCallback : public engine::Behaviour {
public:
    using Callback = std::function<void(const std::string& eventName)>;

    void SetCallback(Callback callback) { _callback = std::move(callback); }

    // Raised by animation events with the event's name.
    void OnCallback(std::string_view name) {
        if (_callback) _callback(std::string(name));
    }

private:
    Callback _callback;
};
