#pragma once
// Weak handle to a game object or component. Reads as null once its target
// has been destroyed (at the end of the frame in which Destroy was called).
// Keep a Ref across frames; a raw pointer only within one call.

#include <cstdint>
#include <type_traits>

#include "platform/core/object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->handleSlot();
            serial_ = target->handleSerial();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (serial_ == 0) return nullptr;
        return static_cast<T*>(HandleTable::Resolve(slot_, serial_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { serial_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace engine
