#pragma once
// The title news as the lobby shows it: the backend's items in its order,
// each kept only when it is meant for this build and platform, with the
// title and detail of the device's language.
//
// An item's body is a JSON object. Optional "ver" is a comma-separated list
// of application versions; the item is shown only when one entry of the
// list is exactly this build's version (spaces around an entry are
// ignored). Optional "os" must be exactly the platform name. The texts sit
// under "d_cn", "d_jp", "d_kr" or "d_en" by language, "d_en" standing in for
// a language the item lacks; an item with neither is skipped. A body that
// is not an object, or a language entry that is not one, ends the list
// there: the items gathered before it stay.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/client_results.h"
#include "platform/core/device.h"

struct NewsData {
    std::string _id;
    std::string _date;  // time of day of the item, "HH:MM" on the device's clock
    std::optional<std::string> _title;
    std::optional<std::string> _detail;
};

namespace newsfilter {

// The platform name news items address this build by.
inline constexpr const char* kPlatform = "android";

// The body key of a language's texts.
const char* LanguageKey(engine::SystemLanguage language);

// Whether the comma-separated list names the version as one of its entries.
bool ListsVersion(std::string_view list, std::string_view version);

// "HH:MM" of an ISO 8601 UTC time stamp moved by the device's offset from
// UTC; empty when the stamp cannot be read.
std::string ShortTime(std::string_view isoUtc, int64_t utcOffsetSeconds);

std::vector<NewsData> Filter(const std::vector<backend::NewsEntry>& items,
                             std::string_view appVersion, engine::SystemLanguage language,
                             int64_t utcOffsetSeconds);

}  // namespace newsfilter
