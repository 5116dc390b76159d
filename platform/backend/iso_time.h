#pragma once
// UTC time stamps in ISO 8601: "2026-01-31T12:34:56.789Z".

#include <cstdint>
#include <string>

namespace backend {

std::string IsoUtc(int64_t unixMs);

}  // namespace backend
