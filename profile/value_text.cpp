/*
 * Turns numbers and booleans into the text kept in XML files and reads them back, the same way
 * under every locale. Each parser takes the whole text or gives nullopt, so a caller can tell a
 * bad value from a real 0 or false.
 */
#include "profile/value_text.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "foundation/util/utf8.h"

namespace valuetext {

std::string Int(int64_t v) {
    return fmt::format("{}", v);
}

const char* Bool(bool v) {
    return v ? "True" : "False";
}

std::string Float(float v) {
    // std::from_chars accepts all three words, so these values survive a round trip through
    // ParseFloat.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0.0f) return "0";  // no "-0"
    // %G switches to the exponent form below 1E-04 and from 1E+07 on, drops
    // trailing zeros and writes at least two exponent digits: the general
    // format of the files.
    return fmt::format("{:.7G}", v);
}

std::string XmlSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const std::string& unit : utf8::SplitCodePoints(text)) {
        auto first = static_cast<unsigned char>(unit[0]);
        bool forbidden = false;
        if (unit.size() == 1) {
            forbidden = first < 0x20 && first != '\t' && first != '\n' && first != '\r';
        } else if (unit == "\xEF\xBF\xBE" || unit == "\xEF\xBF\xBF") {  // U+FFFE, U+FFFF
            forbidden = true;
        }
        // The replacement is three bytes long, so the result can outgrow the input: a lone 0x01
        // becomes EF BF BD.
        out += forbidden ? std::string("\xEF\xBF\xBD") : unit;
    }
    return out;
}

namespace {
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    T v{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit: "12x" leaves ptr at the x. 2147483648 sets ec for int32_t but parses as int64_t.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}
}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(std::string_view text) {
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            // Only the text is lowered, so the word passed in must already be lower case.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

}  // namespace valuetext
