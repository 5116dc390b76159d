#pragma once
// A callback value that may belong to an object: once that object has been
// destroyed the callback reads as empty and calling it does nothing. The
// lobby or the match scene may be gone when a late relay event arrives, and
// their handlers must not run then.
//
//   OnJoinRoomCallback cb = [](bool joined, int code) { ... };          // no owner
//   OnJoinRoomCallback cb(this, [this](bool joined, int code) { ... }); // dies with `this`

#include <functional>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/ref.h"

template <typename... Args>
class OwnedCallback {
public:
    OwnedCallback() = default;
    OwnedCallback(std::nullptr_t) {}
    template <typename F,
              typename = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                          !std::is_same_v<std::decay_t<F>, OwnedCallback>>>
    OwnedCallback(F fn) : fn_(std::move(fn)) {}
    template <typename F>
    OwnedCallback(engine::Object* owner, F fn) : fn_(std::move(fn)), owner_(owner), owned_(owner) {}

    // Set, and its owner (if any) still exists.
    explicit operator bool() const { return fn_ && (!owned_ || owner_); }

    void operator()(Args... args) const {
        if (*this) fn_(args...);
    }

private:
    std::function<void(Args...)> fn_;
    engine::Ref<engine::Object> owner_;
    bool owned_ = false;
};
