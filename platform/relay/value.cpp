/*
 * Implements the parts of Value that need more than a one-line accessor, along with merging
 * property tables and rendering values as text. The two Describe() overloads work together: the
 * table form calls the value form for each entry, and the value form calls itself for array
 * elements.
 */
#include "platform/relay/value.h"

#include <fmt/format.h>

namespace relay {

// The fallback is static so the returned reference stays valid. On a match the reference points
// into this Value and lasts only as long as its string does.
const std::string& Value::AsString() const {
    static const std::string kEmpty;
    const auto* p = std::get_if<std::string>(&v_);
    return p ? *p : kEmpty;
}

// A mismatch gives the identity rotation (w = 1), not four zeros, which would not be a rotation.
glm::quat Value::AsQuaternion() const {
    const auto* p = std::get_if<glm::quat>(&v_);
    return p ? *p : glm::quat(1, 0, 0, 0);
}

const ValueArray& Value::AsArray() const {
    static const ValueArray kEmpty;
    const auto* p = std::get_if<ValueArray>(&v_);
    return p ? *p : kEmpty;
}

// Keys missing from the delta are kept, so a merge cannot remove anything: {a:1, b:2} merged with
// {b:3, c:4} gives {a:1, b:3, c:4}.
void MergeProperties(Properties& into, const Properties& delta) {
    for (const auto& [k, v] : delta) into.insert_or_assign(k, v);
}

std::string Describe(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            // The branches must be if constexpr, since each body compiles only for its own type.
            // The last else takes the one alternative left, the array.
            if constexpr (std::is_same_v<T, int32_t>)
                return fmt::format("int {}", x);
            else if constexpr (std::is_same_v<T, float>)
                return fmt::format("float {}", x);
            else if constexpr (std::is_same_v<T, double>)
                return fmt::format("double {}", x);
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "bool true" : "bool false";
            else if constexpr (std::is_same_v<T, std::string>)
                return fmt::format("str \"{}\"", x);
            else if constexpr (std::is_same_v<T, glm::vec3>)
                return fmt::format("vec3 ({}, {}, {})", x.x, x.y, x.z);
            else if constexpr (std::is_same_v<T, glm::quat>)
                return fmt::format("quat ({}, {}, {}, {})", x.w, x.x, x.y, x.z);
            else {
                std::string out = "[";
                for (size_t i = 0; i < x.size(); ++i) {
                    if (i) out += ", ";
                    out += Describe(x[i]);
                }
                return out + "]";
            }
        },
        v.storage());
}

std::string Describe(const Properties& p) {
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : p) {
        if (!first) out += ", ";
        first = false;
        // Keys are printed bare and in map order, for example {hp: int 5, ready: bool true}.
        out += fmt::format("{}: {}", k, Describe(v));
    }
    return out + "}";
}

}  // namespace relay
