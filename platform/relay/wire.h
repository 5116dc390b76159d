#pragma once
// Byte-level encoding shared by every relay message: little-endian fixed-width
// numbers, strings and lists with a 16-bit length, and the typed values of
// value.h. The reader never trusts a length: every read is checked against
// what is left, and the first failure poisons the reader for good.

#include "platform/relay/value.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace relay {

using Bytes = std::vector<uint8_t>;

class WireWriter {
public:
    void U8(uint8_t v) { buf_.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void F64(double v);
    // Strings and lists longer than 65535 cannot be encoded; callers check
    // sizes beforehand (Fits()), the writer clamps to keep the frame parseable.
    void Str(std::string_view s);
    void Val(const Value& v);
    void Values(const ValueArray& vs);
    void Props(const Properties& p);
    void StrList(const std::vector<std::string>& list);

    Bytes& bytes() { return buf_; }
    Bytes Take() { return std::move(buf_); }

private:
    Bytes buf_;
};

class WireReader {
public:
    explicit WireReader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t U8();
    bool Bool();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    double F64();
    // maxLen bounds the string beyond the wire's own 16-bit limit.
    std::string Str(size_t maxLen);
    Value Val();
    ValueArray Values(size_t maxCount);
    // Duplicate keys are malformed: a table means one value per key.
    Properties Props(size_t maxCount, size_t maxKeyLen);
    std::vector<std::string> StrList(size_t maxCount, size_t maxLen);

    void Fail() { ok_ = false; }
    bool ok() const { return ok_; }
    size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    // True when everything was read and nothing is left over.
    bool Done() const { return ok_ && pos_ == data_.size(); }

private:
    bool Need(size_t n);
    Value ScalarOrArray(bool allowArray);

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Largest string or list length the 16-bit prefixes can express.
inline constexpr size_t kWireMaxLength = 0xFFFF;

// Whether a value can be encoded at all: arrays of scalars only, strings and
// arrays within the 16-bit lengths.
bool FitsWire(const Value& v);
bool FitsWire(const ValueArray& vs);
bool FitsWire(const Properties& p);

// How many bytes Val(), Values() and Props() append, without encoding: what
// the server uses to keep tables, objects and lists within its byte limits.
size_t EncodedSize(const Value& v);
size_t EncodedSize(const ValueArray& vs);
size_t EncodedSize(const Properties& p);
// A string as Str() writes it: the 16-bit length, then the bytes.
inline size_t EncodedStringSize(std::string_view s) {
    return 2 + (s.size() < kWireMaxLength ? s.size() : kWireMaxLength);
}

}  // namespace relay
