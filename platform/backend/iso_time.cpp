/*
 * Splits a Unix time in milliseconds into a calendar date and a time of day, and prints both at
 * fixed width.
 */
#include "platform/backend/iso_time.h"

#include <fmt/format.h>

#include <chrono>

namespace backend {

std::string IsoUtc(int64_t unixMs) {
    using namespace std::chrono;
    sys_time<milliseconds> t{milliseconds(unixMs)};
    // floor rounds down, not toward zero, so times before 1970 keep a non-negative time of day: -1
    // gives 1969-12-31T23:59:59.999Z.
    auto day = floor<days>(t);
    year_month_day ymd{day};
    hh_mm_ss<milliseconds> hms{t - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count(),
                       hms.subseconds().count());
}

}  // namespace backend
