#pragma once
// The methods animation events may call, registered by name per component
// type. When a clip reaches an event, its animator calls the method named by
// the event on every component of the animated object whose type registered
// that name (disabled behaviours included, as they may want to wake up).
//
//   AnimationEvents::Register<EventReceiver>("Hit", [](EventReceiver& r, const AnimationEvent&) {
//   r.Hit(); });
//
// The table describes code, not run state: it is not cleared between
// engines, and registering the same type and name again replaces the entry.

#include <functional>
#include <string>
#include <typeindex>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"

namespace engine {

class GameObject;

class AnimationEvents {
public:
    template <typename T>
    static void Register(const std::string& method,
                         std::function<void(T&, const AnimationEvent&)> fn) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(method, std::type_index(typeid(T)),
            [fn = std::move(fn)](Component& c, const AnimationEvent& e) {
                auto* t = dynamic_cast<T*>(&c);
                if (!t) return false;
                fn(*t, e);
                return true;
            });
    }

    // Calls the event's method on the object's components; how many ran.
    static int Dispatch(GameObject& target, const AnimationEvent& event);
    // Empties the table (tests that register their own types).
    static void Clear();

private:
    using Invoker = std::function<bool(Component&, const AnimationEvent&)>;
    static void Add(const std::string& method, std::type_index type, Invoker invoker);
};

}  // namespace engine
