#pragma once
// The text form of values in the game's small XML files (the profile, the
// sale-event state): integers in plain decimal, booleans "True" or "False"
// (read in any letter case), floats in the general format with at most seven
// significant digits and a point ("0.5", "123.25", "1.234568E+07"), whatever
// the device's language or settings, so a file reads back on any device.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace valuetext {

std::string Int(int64_t v);
const char* Bool(bool v);
std::string Float(float v);

// Player-typed text made fit for an XML attribute: invalid UTF-8 and the
// characters XML 1.0 cannot hold (controls other than tab, line feed and
// carriage return; U+FFFE, U+FFFF) become U+FFFD. The writer escapes the
// rest (quotes, angle brackets, ampersands, tabs and line breaks), so the
// file always parses again and the text comes back unchanged otherwise.
std::string XmlSafe(std::string_view text);

// Whole-text reads; none when the text is not exactly a value of the kind
// (empty, trailing characters, out of range).
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

}  // namespace valuetext
