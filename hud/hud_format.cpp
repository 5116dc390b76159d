#include "hud/hud_format.h"

#include <cmath>

#include <fmt/format.h>

namespace hudformat {

namespace {

// Rounds half away from zero at `places` decimals, as the display formats do.
double RoundAway(float v, int places) {
    const double scale = std::pow(10.0, places);
    return std::round(static_cast<double>(v) * scale) / scale;
}

}  // namespace

std::string UpToTwoDecimals(float v) {
    if (!std::isfinite(v)) return "0";
    std::string s = fmt::format("{:.2f}", RoundAway(v, 2));
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string OneDecimal(float v) {
    if (!std::isfinite(v)) return "0.0";
    std::string s = fmt::format("{:.1f}", RoundAway(v, 1));
    return s == "-0.0" ? "0.0" : s;
}

}  // namespace hudformat
