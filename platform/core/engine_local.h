#pragma once
// A value every engine has its own copy of, as thread_local gives every
// thread one. Managers keep their class-wide state in static members of
// this type, so the static API stays and acts on the client whose engine is
// current:
//
//   static inline engine::EngineLocal<int64_t> _food;
//   static inline engine::EngineLocal<float> _touchSensitivity{0.5f};
//
//   _food += 10;                      // the current engine's copy
//   _instance->Refresh();             // through a Ref or pointer member
//   *_exp = {1000, 1000, 1000};       // the value itself
//   _collectionList->push_back(3);    // members of a class value
//   _onChanged(true);                 // a function value is called
//   _onChanged(true);                 // a function value is called
//
// Each engine's copy starts as a copy of the initial value (a value that
// cannot be copied starts default-made), made on first use, and goes with the engine (after its
// world, newest first). Reading one without a current engine aborts, as Engine::Current() does.

#include <cstddef>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace engine {

namespace detail {
template <typename T>
concept PointerLike = std::is_pointer_v<T> || requires(T& t) {
    t.operator->();
};
}  // namespace detail

template <typename T>
class EngineLocal {
public:
    EngineLocal() : slot_(detail::NewStateSlot()) {}
    template <typename... Args>
    requires std::is_constructible_v<T, Args...>
    explicit EngineLocal(Args&&... initial)
        : slot_(detail::NewStateSlot()), initial_(std::forward<Args>(initial)...) {}
    EngineLocal(const EngineLocal&) = delete;
    EngineLocal& operator=(const EngineLocal&) = delete;

    // The current engine's copy.
    T& value() const { return In(Engine::Current()); }
    // The copy of a given engine.
    T& In(Engine& engine) const {
        detail::StateStore& store = engine.states();
        if (void* v = store.Find(slot_)) return *static_cast<T*>(v);
        if constexpr (std::is_copy_constructible_v<T>)
            return store.Emplace<T>(slot_, initial_);
        else
            return store.Emplace<T>(slot_);
    }

    operator T&() const { return value(); }
    // A Ref or pointer value is followed; any other value is reached (use
    // value() for the Ref or pointer itself).
    decltype(auto) operator*() const {
        if constexpr (detail::PointerLike<T>)
            return *value();
        else
            return (value());
    }
    decltype(auto) operator->() const {
        if constexpr (detail::PointerLike<T>)
            return (value());
        else
            return &value();
    }
    explicit operator bool() const
        requires(std::is_class_v<T>&& std::is_constructible_v<bool, const T&>) {
        return static_cast<bool>(value());
    }

    template <typename U>
    requires std::is_assignable_v<T&, U&&> EngineLocal& operator=(U&& v) {
        value() = std::forward<U>(v);
        return *this;
    }
    template <typename U>
    EngineLocal& operator+=(U&& v) {
        value() += std::forward<U>(v);
        return *this;
    }
    template <typename U>
    EngineLocal& operator-=(U&& v) {
        value() -= std::forward<U>(v);
        return *this;
    }
    T& operator++() { return ++value(); }
    T& operator--() { return --value(); }
    T operator++(int) { return value()++; }
    T operator--(int) { return value()--; }

    template <typename... Args>
    requires std::is_invocable_v<T&, Args...>
    decltype(auto) operator()(Args&&... args) const { return value()(std::forward<Args>(args)...); }
    template <typename K>
    requires requires(T& t, K&& k) { t[std::forward<K>(k)]; }
    decltype(auto) operator[](K&& key) const { return value()[std::forward<K>(key)]; }
    auto begin() const requires requires(T& t) { t.begin(); }
    { return value().begin(); }
    auto end() const requires requires(T& t) { t.end(); }
    { return value().end(); }

    template <typename U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, EngineLocal> &&
             requires(const T& t, const U& u) { t == u; }) friend bool
    operator==(const EngineLocal& a, const U& b) {
        return a.value() == b;
    }

private:
    size_t slot_;
    T initial_{};
};

}  // namespace engine

// Log lines and messages format the current engine's value.
template <typename T, typename Char>
struct fmt::formatter<engine::EngineLocal<T>, Char> : fmt::formatter<T, Char> {
    template <typename Context>
    auto format(const engine::EngineLocal<T>& v, Context& ctx) const {
        return fmt::formatter<T, Char>::format(v.value(), ctx);
    }
};
