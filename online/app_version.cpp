/*
 * Compares dotted version texts number by number. Parse turns a text into its parts or rejects it
 * whole, and Compare walks two parsed lists from the left until they differ.
 */
#include "online/app_version.h"

#include <algorithm>
#include <charconv>

namespace appversion {

std::optional<std::vector<uint32_t>> Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<uint32_t> parts;
    size_t begin = 0;
    while (true) {
        size_t dot = text.find('.', begin);
        std::string_view part = text.substr(
            begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
        // An empty part rejects texts such as "1..2" and "1.", where the last dot leaves nothing
        // behind it.
        if (part.empty() ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        uint32_t value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Digits alone can still be too large: 4294967296 does not fit 32 bits and is rejected.
        if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) return parts;
        begin = dot + 1;
    }
}

int Compare(std::string_view a, std::string_view b) {
    std::optional<std::vector<uint32_t>> pa = Parse(a);
    std::optional<std::vector<uint32_t>> pb = Parse(b);
    // A text that does not parse compares as equal to anything.
    if (!pa || !pb) return 0;
    const size_t n = std::max(pa->size(), pb->size());
    for (size_t i = 0; i < n; ++i) {
        // Missing parts count as 0, so "1.2" equals "1.2.0". Parts compare as numbers: "1.10" is
        // above "1.9".
        uint32_t x = i < pa->size() ? (*pa)[i] : 0;
        uint32_t y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace appversion
