#include "foundation/data/table_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "foundation/util/xml_text.h"
#include "platform/core/resources.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off a leading sign; true for minus.
bool TakeSign(std::string_view& s) {
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        bool negative = s.front() == '-';
        s.remove_prefix(1);
        return negative;
    }
    return false;
}

// Digits with at most one point and at most 15 digits in all ("0.15",
// "150", "2."), the form nearly every number in the tables has. Such a
// number is a whole number below 2^53 divided by a power of ten up to 1e15,
// both exact doubles, and one division rounds correctly: the same double
// from_chars gives, at a fraction of its cost. Reads up to `end` or, without
// one, up to the terminating zero. Anything else: nullopt.
std::optional<double> PlainDecimal(const char* s, const char* end = nullptr) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t whole = 0;
    int digits = 0;
    int afterPoint = -1;  // digits after the point; -1 before any point
    for (; end ? s != end : *s != '\0'; ++s) {
        const char c = *s;
        if (c >= '0' && c <= '9') {
            if (++digits > 15) return std::nullopt;
            whole = whole * 10 + static_cast<uint64_t>(c - '0');
            if (afterPoint >= 0) ++afterPoint;
        } else if (c == '.' && afterPoint < 0) {
            afterPoint = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return static_cast<double>(whole) / kPowersOfTen[afterPoint < 0 ? 0 : afterPoint];
}

// A plain decimal after an optional minus, read without measuring or
// trimming the text first; always within float's range.
std::optional<float> PlainNumber(const char* s) {
    const bool negative = *s == '-';
    std::optional<double> value = PlainDecimal(negative ? s + 1 : s);
    if (!value) return std::nullopt;
    return static_cast<float>(negative ? -*value : *value);
}

// At most nine digits after an optional minus, and nothing else: the form
// of nearly every whole number in the tables, read without measuring or
// trimming the text first. Anything else: nullopt.
std::optional<int32_t> PlainWholeNumber(const char* s) {
    const bool negative = *s == '-';
    if (negative) ++s;
    int32_t value = 0;
    int digits = 0;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9' || ++digits > 9) return std::nullopt;
        value = value * 10 + (*s - '0');
    }
    if (digits == 0) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::optional<int32_t> ParseTableInteger(std::string_view text) {
    if (text.empty()) return 0;
    std::string_view s = Trim(text);
    bool negative = TakeSign(s);
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (magnitude > limit) return std::nullopt;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                    : static_cast<int32_t>(magnitude);
}

std::optional<float> ParseTableNumber(std::string_view text) {
    if (text.empty()) return 0.0f;
    std::string_view s = Trim(text);
    bool negative = TakeSign(s);
    // Digits or a point must come first: no second sign, no "inf" or "nan".
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
        return std::nullopt;
    double value = 0.0;
    if (std::optional<double> plain = PlainDecimal(s.data(), s.data() + s.size())) {
        value = *plain;
    } else {
        auto [end, ec] =
            std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
        if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    }
    if (negative) value = -value;
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

bool ParseTableFlag(std::string_view text) {
    return text == "true";
}

std::unique_ptr<TableSource> TableSource::Load(std::string_view resourcePath) {
    engine::Asset* asset = engine::Resources::LoadExpectingText(resourcePath);
    if (!asset) throw TableError(fmt::format("{}.xml: file not found", resourcePath));
    auto* text = dynamic_cast<engine::TextAsset*>(asset);
    if (!text) throw TableError(fmt::format("{}: not a text resource", resourcePath));
    // The store keeps the text as long as the engine lives, which outlasts a
    // load, so it is read where it is rather than copied.
    std::unique_ptr<TableSource> table(new TableSource());
    table->text_ = text->text();
    return Parse(resourcePath, std::move(table));
}

std::unique_ptr<TableSource> TableSource::FromText(std::string_view resourcePath,
                                                   std::string text) {
    std::unique_ptr<TableSource> table(new TableSource());
    table->ownText_ = std::move(text);
    table->text_ = table->ownText_;
    return Parse(resourcePath, std::move(table));
}

std::unique_ptr<TableSource> TableSource::Parse(std::string_view resourcePath,
                                                std::unique_ptr<TableSource> table) {
    table->path_ = std::string(resourcePath);
    pugi::xml_parse_result parsed =
        table->doc_.load_buffer(table->text_.data(), table->text_.size());
    if (!parsed)
        throw TableError(
            fmt::format("{} line {}: not well-formed XML ({})", table->fileName(),
                        xmltext::LineOf(table->text_, static_cast<size_t>(parsed.offset)),
                        parsed.description()));
    if (!table->root()) throw TableError(fmt::format("{}: no root element", table->fileName()));
    return table;
}

size_t TableSource::LineOf(pugi::xml_node node) const {
    ptrdiff_t offset = node.offset_debug();
    return offset < 0 ? 0 : xmltext::LineOf(text_, static_cast<size_t>(offset));
}

pugi::xml_node RecordReader::Child(const char* name) const {
    return record_.child(name);
}

pugi::xml_node RecordReader::RequiredChild(const char* name) const {
    pugi::xml_node child = record_.child(name);
    if (!child) Fail(record_, fmt::format("the required element <{}> is missing", name));
    return child;
}

std::string RecordReader::Where(pugi::xml_node element) const {
    std::string where =
        fmt::format("{} line {}, record {}", table_.fileName(), table_.LineOf(element), index_);
    // Name the record by its key so a designer finds it without counting.
    for (const char* key : {"id", "name", "index"}) {
        if (pugi::xml_attribute a = record_.attribute(key)) {
            where += fmt::format(" ({}=\"{}\")", key, a.value());
            break;
        }
    }
    if (element != record_) where += fmt::format(", element <{}>", element.name());
    return where;
}

void RecordReader::Fail(pugi::xml_node element, std::string_view what) const {
    throw TableError(fmt::format("{}: {}", Where(element), what));
}

pugi::xml_attribute RecordReader::Find(pugi::xml_node element, const char* attribute) const {
    if (!cursor_.IsOn(element)) cursor_.Reset(element);
    return cursor_.Find(attribute);
}

std::string RecordReader::Text(pugi::xml_node element, const char* attribute) const {
    return Find(element, attribute).value();
}

std::string_view RecordReader::View(pugi::xml_node element, const char* attribute) const {
    return Find(element, attribute).value();
}

int32_t RecordReader::Int(pugi::xml_node element, const char* attribute) const {
    pugi::xml_attribute a = Find(element, attribute);
    if (!a) return 0;
    if (std::optional<int32_t> plain = PlainWholeNumber(a.value())) return *plain;
    std::optional<int32_t> v = ParseTableInteger(a.value());
    if (!v)
        Fail(element,
             fmt::format("attribute \"{}\" is \"{}\", not a whole number", attribute, a.value()));
    return *v;
}

float RecordReader::Number(pugi::xml_node element, const char* attribute) const {
    pugi::xml_attribute a = Find(element, attribute);
    if (!a) return 0.0f;
    if (std::optional<float> plain = PlainNumber(a.value())) return *plain;
    std::optional<float> v = ParseTableNumber(a.value());
    if (!v)
        Fail(element,
             fmt::format("attribute \"{}\" is \"{}\", not a number", attribute, a.value()));
    return *v;
}

bool RecordReader::Flag(pugi::xml_node element, const char* attribute) const {
    return ParseTableFlag(Find(element, attribute).value());
}
