#pragma once
// Values carried in properties, remote-call arguments, instantiation data and
// state streams. The type is part of the value: an int 0 is not a bool false,
// and a float 1 is not a double 1. Arrays hold scalars only (no nesting).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace relay {

enum class ValueType : uint8_t {
    Int = 1,
    Float = 2,
    Double = 3,
    Bool = 4,
    String = 5,
    Vector3 = 6,
    Quaternion = 7,
    Array = 8,
};

class Value;
using ValueArray = std::vector<Value>;

class Value {
public:
    using Storage =
        std::variant<int32_t, float, double, bool, std::string, glm::vec3, glm::quat, ValueArray>;

    Value() : v_(int32_t{0}) {}
    Value(int32_t i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(d) {}
    Value(bool b) : v_(b) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(glm::vec3 v) : v_(v) {}
    Value(glm::quat q) : v_(q) {}
    Value(ValueArray a) : v_(std::move(a)) {}

    ValueType type() const { return static_cast<ValueType>(v_.index() + 1); }

    bool IsInt() const { return std::holds_alternative<int32_t>(v_); }
    bool IsFloat() const { return std::holds_alternative<float>(v_); }
    bool IsDouble() const { return std::holds_alternative<double>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    bool IsVector3() const { return std::holds_alternative<glm::vec3>(v_); }
    bool IsQuaternion() const { return std::holds_alternative<glm::quat>(v_); }
    bool IsArray() const { return std::holds_alternative<ValueArray>(v_); }

    // Accessors return a zero value of the asked type on a type mismatch, so a
    // receiver never throws on a peer's bad data; check the type first when it matters.
    int32_t AsInt() const { return Get<int32_t>(); }
    float AsFloat() const { return Get<float>(); }
    double AsDouble() const { return Get<double>(); }
    bool AsBool() const { return Get<bool>(); }
    const std::string& AsString() const;
    glm::vec3 AsVector3() const { return Get<glm::vec3>(); }
    glm::quat AsQuaternion() const;
    const ValueArray& AsArray() const;

    const Storage& storage() const { return v_; }

    // Typed, exact equality (floats compare with ==, so NaN never equals).
    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

private:
    template <typename T>
    T Get() const {
        const T* p = std::get_if<T>(&v_);
        return p ? *p : T{};
    }
    Storage v_;
};

// Key/value table of room and player properties. Ordered, so encodings and
// logs are stable.
using Properties = std::map<std::string, Value>;

// Writes `delta` over `into` (new keys added, existing keys replaced).
void MergeProperties(Properties& into, const Properties& delta);

// Short readable form for logs and test failures, e.g. `int 3`, `[bool true, str "a"]`.
std::string Describe(const Value& v);
std::string Describe(const Properties& p);

}  // namespace relay
