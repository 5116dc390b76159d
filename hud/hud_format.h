#pragma once
// Number texts of the match displays.

#include <string>

namespace hudformat {

// Up to two decimals, trailing zeros dropped: 37.5 "37.5", 40 "40", 2.345 "2.35".
std::string UpToTwoDecimals(float v);
// Exactly one decimal: 4 "4.0", 0.25 "0.3".
std::string OneDecimal(float v);

}  // namespace hudformat
