#pragma once
// Every value of an enumeration, in ascending order, NONE included:
//
//   for (WEAPON_DETAIL d : Util::EnumValues<WEAPON_DETAIL>()) ...
//
// An enumeration takes part by stating its value count in EnumCount (its
// values must run 0..count-1 without gaps).

#include <array>
#include <cstddef>
#include <utility>

#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"

template <typename E>
struct EnumCount;

template <>
struct EnumCount<WEAPON_DETAIL> {
    static constexpr size_t value = 9;
};
template <>
struct EnumCount<DROPBOX_TYPE> {
    static constexpr size_t value = 2;
};
template <>
struct EnumCount<DROP_TYPE> {
    static constexpr size_t value = 6;
};
template <>
struct EnumCount<INVENTORY> {
    static constexpr size_t value = 9;
};
template <>
struct EnumCount<ABILITY> {
    static constexpr size_t value = 43;
};
template <>
struct EnumCount<WEAPON_VALUE> {
    static constexpr size_t value = 9;
};
template <>
struct EnumCount<CHANGEABLE_UI> {
    static constexpr size_t value = 13;
};
template <>
struct EnumCount<SKIN> {
    static constexpr size_t value = 36;
};

namespace util_detail {
template <typename E, size_t... I>
constexpr std::array<E, sizeof...(I)> MakeEnumValues(std::index_sequence<I...>) {
    return {static_cast<E>(I)...};
}
}  // namespace util_detail

template <typename E>
constexpr std::array<E, EnumCount<E>::value> EnumValuesOf() {
    return util_detail::MakeEnumValues<E>(std::make_index_sequence<EnumCount<E>::value>{});
}
