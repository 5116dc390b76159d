#pragma once
// Passes named animation events of its object to one callback. An animation
// event that names the method "OnCallback" delivers its text parameter as
// the event's name.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"

class AnimationCallback : public engine::Behaviour {
public:
    using Callback = std::function<void(const std::string& eventName)>;

    void Awake() override { RegisterAnimationEvents(); }

    void SetCallback(Callback callback) { _callback = std::move(callback); }

    void OnCallback(std::string_view name) {
        if (_callback) _callback(std::string(name));
    }

    // Makes animation events that name "OnCallback" reach this component.
    static void RegisterAnimationEvents();

private:
    Callback _callback;
};
