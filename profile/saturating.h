#pragma once
// Arithmetic on values that a profile file can carry: a hand-edited file may
// hold numbers at the type's limits, and a sum or product must stop at the
// limit rather than overflow.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace saturating {

template <std::integral T>
T Add(T a, T b) {
    T r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
T Sub(T a, T b) {
    T r;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

inline int ToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Truncated toward zero like a cast, but a value beyond int's range stops
// at the limit and NaN is 0 (the cast would be undefined for both).
inline int Truncate(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace saturating
