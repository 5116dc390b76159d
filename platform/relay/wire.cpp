/*
 * Encodes values into a growing byte buffer and decodes them again from a bounded view. Writer and
 * reader are mirror images: a change to the layout of one must be made in the other and in
 * EncodedSize(), which predicts the writer's output. The writer cannot report an error, so
 * FitsWire() has to be asked beforehand whether a value would survive unaltered. The reader keeps
 * a position and a failure flag; after a failure, reads yield zero or empty results, so a caller
 * may decode a whole message and test ok() or Done() once at the end.
 */
#include "platform/relay/wire.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace relay {

// Low byte first: 0x1234 is written as 34 12.
void WireWriter::U16(uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    buf_.insert(buf_.end(), b, b + 2);
}

void WireWriter::U32(uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    buf_.insert(buf_.end(), b, b + 4);
}

void WireWriter::F32(float v) {
    U32(std::bit_cast<uint32_t>(v));
}

// The low half goes first, so the eight bytes together are little-endian too.
void WireWriter::F64(double v) {
    uint64_t bits = std::bit_cast<uint64_t>(v);
    U32(static_cast<uint32_t>(bits));
    U32(static_cast<uint32_t>(bits >> 32));
}

void WireWriter::Str(std::string_view s) {
    // Clamped before the cast, because a length of 65536 would become 0 in 16 bits and the reader
    // would take the string's bytes for the next field.
    size_t n = std::min(s.size(), kWireMaxLength);
    U16(static_cast<uint16_t>(n));
    buf_.insert(buf_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

// A one-byte type tag comes first and tells the reader which body follows. The tag values are part
// of the format, so renumbering ValueType or reordering the variant changes the encoding.
void WireWriter::Val(const Value& v) {
    U8(static_cast<uint8_t>(v.type()));
    switch (v.type()) {
        case ValueType::Int:
            I32(v.AsInt());
            break;
        case ValueType::Float:
            F32(v.AsFloat());
            break;
        case ValueType::Double:
            F64(v.AsDouble());
            break;
        case ValueType::Bool:
            Bool(v.AsBool());
            break;
        case ValueType::String:
            Str(v.AsString());
            break;
        case ValueType::Vector3: {
            glm::vec3 x = v.AsVector3();
            F32(x.x), F32(x.y), F32(x.z);
            break;
        }
        case ValueType::Quaternion: {
            // The order on the wire is w, x, y, z, and the reader must match it.
            glm::quat q = v.AsQuaternion();
            F32(q.w), F32(q.x), F32(q.y), F32(q.z);
            break;
        }
        case ValueType::Array: {
            // Nested arrays are not part of the format; write them as empty
            // arrays so the frame stays well formed (FitsWire() refuses them earlier).
            const ValueArray& a = v.AsArray();
            size_t n = std::min(a.size(), kWireMaxLength);
            U16(static_cast<uint16_t>(n));
            for (size_t i = 0; i < n; ++i) {
                // Replacing the element rather than skipping it keeps the count written above
                // correct. It also limits the recursion to one level.
                if (a[i].IsArray())
                    Val(Value(ValueArray{}));
                else
                    Val(a[i]);
            }
            break;
        }
    }
}

// A list has a count but no type tag of its own, unlike an array inside Val(). Its elements may
// themselves be arrays.
void WireWriter::Values(const ValueArray& vs) {
    size_t n = std::min(vs.size(), kWireMaxLength);
    U16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) Val(vs[i]);
}

void WireWriter::Props(const Properties& p) {
    size_t n = std::min(p.size(), kWireMaxLength);
    U16(static_cast<uint16_t>(n));
    size_t i = 0;
    for (const auto& [k, v] : p) {
        // Stops an oversized table after the number of entries announced in the count; the entries
        // dropped are those with the highest keys.
        if (i++ == n) break;
        Str(k);
        Val(v);
    }
}

void WireWriter::StrList(const std::vector<std::string>& list) {
    size_t n = std::min(list.size(), kWireMaxLength);
    U16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) Str(list[i]);
}

// Gate for reads from the buffer. pos_ never exceeds the size, so the subtraction cannot wrap,
// whereas pos_ + n could for a huge n. A failed check does not move pos_.
bool WireReader::Need(size_t n) {
    if (!ok_ || data_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t WireReader::U8() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}

bool WireReader::Bool() {
    uint8_t b = U8();
    // Only 0 and 1 are accepted, so a boolean has exactly one encoding.
    if (b > 1) Fail();
    return b == 1;
}

uint16_t WireReader::U16() {
    if (!Need(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t WireReader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    // Each byte is widened to 32 unsigned bits before the shift; as a plain int, a top byte of
    // 0x80 or more would not fit after shifting by 24.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(data_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 4;
    return v;
}

float WireReader::F32() {
    return std::bit_cast<float>(U32());
}

double WireReader::F64() {
    // Two statements fix the read order, which operands of a single expression would not. Both
    // halves are 64 bits wide because shifting a 32-bit value by 32 is undefined.
    uint64_t lo = U32();
    uint64_t hi = U32();
    return std::bit_cast<double>(lo | (hi << 32));
}

std::string WireReader::Str(size_t maxLen) {
    size_t n = U16();
    // No return is needed here: once Fail() has run, Need() refuses and the empty string is
    // returned.
    if (n > maxLen) Fail();
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
}

Value WireReader::Val() {
    return ScalarOrArray(true);
}

// Elements are read with allowArray false, so input cannot drive the recursion deeper than an
// array and its scalars. An unknown tag, a nested array or an impossible count leaves the switch
// and reaches Fail() at the bottom.
Value WireReader::ScalarOrArray(bool allowArray) {
    uint8_t tag = U8();
    if (!ok_) return {};
    switch (static_cast<ValueType>(tag)) {
        case ValueType::Int:
            return Value(I32());
        case ValueType::Float:
            return Value(F32());
        case ValueType::Double:
            return Value(F64());
        case ValueType::Bool:
            return Value(Bool());
        case ValueType::String:
            return Value(Str(kWireMaxLength));
        case ValueType::Vector3: {
            // Read into named variables because the order in which constructor arguments are
            // evaluated is not fixed.
            float x = F32(), y = F32(), z = F32();
            return Value(glm::vec3(x, y, z));
        }
        case ValueType::Quaternion: {
            float w = F32(), x = F32(), y = F32(), z = F32();
            return Value(glm::quat(w, x, y, z));
        }
        case ValueType::Array: {
            if (!allowArray) break;
            size_t n = U16();
            // Each element takes at least two bytes (tag plus the smallest body).
            if (n * 2 > remaining()) break;
            ValueArray a;
            // Reserving is reasonable only after the check above: a count of 65535 with 10 bytes
            // left fails on 131070 > 10 before memory is requested.
            a.reserve(n);
            for (size_t i = 0; i < n && ok_; ++i) a.push_back(ScalarOrArray(false));
            // Drops the elements decoded so far, so a failed array never looks like a shorter
            // valid one.
            if (!ok_) return {};
            return Value(std::move(a));
        }
    }
    Fail();
    return {};
}

// An empty result can mean an empty list or a failure; only ok() tells them apart. The two-byte
// minimum per element bounds the reservation by the data really present.
ValueArray WireReader::Values(size_t maxCount) {
    size_t n = U16();
    if (n > maxCount || n * 2 > remaining()) {
        Fail();
        return {};
    }
    ValueArray out;
    out.reserve(n);
    for (size_t i = 0; i < n && ok_; ++i) out.push_back(Val());
    if (!ok_) out.clear();
    return out;
}

Properties WireReader::Props(size_t maxCount, size_t maxKeyLen) {
    size_t n = U16();
    // A key takes at least two bytes and a value two more.
    if (n > maxCount || n * 4 > remaining()) {
        Fail();
        return {};
    }
    Properties out;
    for (size_t i = 0; i < n && ok_; ++i) {
        std::string k = Str(maxKeyLen);
        Value v = Val();
        // Leaves before inserting, as the key or value just read may be a placeholder from the
        // failure.
        if (!ok_) break;
        // emplace() does not overwrite, so its false result reveals a repeated key. The failure
        // then ends the loop and clears the table.
        if (!out.emplace(std::move(k), std::move(v)).second) Fail();
    }
    if (!ok_) out.clear();
    return out;
}

std::vector<std::string> WireReader::StrList(size_t maxCount, size_t maxLen) {
    size_t n = U16();
    // Even an empty string takes two bytes for its length, hence the factor of 2.
    if (n > maxCount || n * 2 > remaining()) {
        Fail();
        return {};
    }
    std::vector<std::string> out;
    out.reserve(n);
    for (size_t i = 0; i < n && ok_; ++i) out.push_back(Str(maxLen));
    if (!ok_) out.clear();
    return out;
}

bool FitsWire(const Value& v) {
    if (v.IsString()) return v.AsString().size() <= kWireMaxLength;
    if (v.IsArray()) {
        const ValueArray& a = v.AsArray();
        if (a.size() > kWireMaxLength) return false;
        // A nested array is refused even when empty. The elements are therefore scalars, and the
        // recursion ends after one step.
        return std::all_of(a.begin(), a.end(),
                           [](const Value& e) { return !e.IsArray() && FitsWire(e); });
    }
    return true;
}

// Each element is judged as a full value, so an array within the list is fine as long as it holds
// only scalars.
bool FitsWire(const ValueArray& vs) {
    return vs.size() <= kWireMaxLength &&
           std::all_of(vs.begin(), vs.end(), [](const Value& v) { return FitsWire(v); });
}

bool FitsWire(const Properties& p) {
    if (p.size() > kWireMaxLength) return false;
    for (const auto& [k, v] : p)
        if (k.size() > kWireMaxLength || !FitsWire(v)) return false;
    return true;
}

// The leading 1 in each case is the type tag, so an int takes 5 bytes and the string "abc" takes 1
// + 2 + 3 = 6.
size_t EncodedSize(const Value& v) {
    switch (v.type()) {
        case ValueType::Int:
        case ValueType::Float:
            return 1 + 4;
        case ValueType::Double:
            return 1 + 8;
        case ValueType::Bool:
            return 1 + 1;
        case ValueType::String:
            return 1 + EncodedStringSize(v.AsString());
        case ValueType::Vector3:
            return 1 + 12;
        case ValueType::Quaternion:
            return 1 + 16;
        case ValueType::Array: {
            // Mirrors Val(): at most 65535 elements, a nested array as an empty one.
            const ValueArray& a = v.AsArray();
            // Tag and count take 3 bytes, so [true, 7] comes to 3 + 2 + 5 = 10.
            size_t n = std::min(a.size(), kWireMaxLength), total = 1 + 2;
            for (size_t i = 0; i < n; ++i) total += a[i].IsArray() ? 1 + 2 : EncodedSize(a[i]);
            return total;
        }
    }
    return 0;
}

// Starts at 2 for the count alone, since Values() writes no tag.
size_t EncodedSize(const ValueArray& vs) {
    size_t n = std::min(vs.size(), kWireMaxLength), total = 2;
    for (size_t i = 0; i < n; ++i) total += EncodedSize(vs[i]);
    return total;
}

// Follows Props() entry by entry, with the same cut-off. A table holding just "hp" with an int
// takes 2 for the count, 4 for the key and 5 for the value, 11 in all.
size_t EncodedSize(const Properties& p) {
    size_t n = std::min(p.size(), kWireMaxLength), total = 2, i = 0;
    for (const auto& [k, v] : p) {
        if (i++ == n) break;
        total += EncodedStringSize(k) + EncodedSize(v);
    }
    return total;
}

}  // namespace relay
