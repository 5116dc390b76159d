/*
 * Turns backend news entries into the list to show. Filter parses each body as JSON, drops items
 * addressed to another version or platform, then picks the texts by LanguageKey and the clock time
 * by ShortTime. An item that merely does not apply is skipped, while a malformed body or text
 * block stops the loop and returns what was gathered so far.
 */
#include "online/news_filter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace newsfilter {

namespace {

using nlohmann::json;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The text of a body field; a value of another kind is shown by its JSON text
// in the log and never matches.
std::optional<std::string> TextOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

// Reads exactly two ASCII digits at the given position; out is left untouched on failure.
bool TwoDigits(std::string_view s, size_t at, int* out) {
    if (at + 2 > s.size()) return false;
    char a = s[at], b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    *out = (a - '0') * 10 + (b - '0');
    return true;
}

}  // namespace

const char* LanguageKey(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::Chinese:
            return "d_cn";
        case engine::SystemLanguage::Japanese:
            return "d_jp";
        case engine::SystemLanguage::Korean:
            return "d_kr";
        default:
            return "d_en";
    }
}

// Entries are compared whole, so "1.2" does not match "1.20". For "1.2, 1.3" the second pass
// starts at index 4 and trims " 1.3" to "1.3". The version itself is not trimmed.
bool ListsVersion(std::string_view list, std::string_view version) {
    size_t begin = 0;
    // begin may equal the size after a trailing comma; that last entry is then empty and matches
    // only an empty version.
    while (begin <= list.size()) {
        size_t comma = list.find(',', begin);
        size_t end = comma == std::string_view::npos ? list.size() : comma;
        if (Trim(list.substr(begin, end - begin)) == version) return true;
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
    }
    return false;
}

std::string ShortTime(std::string_view isoUtc, int64_t utcOffsetSeconds) {
    // "YYYY-MM-DDTHH:MM:SS..."
    int hour = 0, minute = 0, second = 0;
    // Only the time part and its separators are checked, not the date digits. Second 60 is let
    // through for leap seconds: 23:59:60 wraps to 00:00.
    if (isoUtc.size() < 19 || isoUtc[10] != 'T' || isoUtc[13] != ':' || isoUtc[16] != ':' ||
        !TwoDigits(isoUtc, 11, &hour) || !TwoDigits(isoUtc, 14, &minute) ||
        !TwoDigits(isoUtc, 17, &second) || hour > 23 || minute > 59 || second > 60)
        return {};
    constexpr int64_t kDay = 86400;
    // Only the time of day survives, so a change of date is dropped: 23:30 with offset 32400 gives
    // 84600 + 32400 = 117000, which wraps to 30600, "08:30".
    int64_t t = (hour * 3600 + minute * 60 + second + utcOffsetSeconds % kDay) % kDay;
    // The remainder keeps the sign: 01:00 with offset -18000 gives -14400, lifted to 72000,
    // "20:00".
    if (t < 0) t += kDay;
    return fmt::format("{:02}:{:02}", t / 3600, (t / 60) % 60);
}

std::vector<NewsData> Filter(const std::vector<backend::NewsEntry>& items,
                             std::string_view appVersion, engine::SystemLanguage language,
                             int64_t utcOffsetSeconds) {
    std::vector<NewsData> out;
    const char* key = LanguageKey(language);
    for (const backend::NewsEntry& item : items) {
        // With exceptions turned off, a parse failure gives a discarded value, which the object
        // check below catches.
        json body = json::parse(item.body, nullptr, false);
        if (!body.is_object()) {
            engine::Log::Error("news body is not an object; the rest of the news is dropped");
            break;
        }
        if (auto v = body.find("ver"); v != body.end()) {
            std::optional<std::string> text = TextOf(*v);
            engine::Log::Debugf("news ver : {}", text ? *text : v->dump());
            // A "ver" that is present but not a string excludes the item; only a missing one means
            // every version.
            if (!text || !ListsVersion(*text, appVersion)) continue;
        }
        if (auto os = body.find("os"); os != body.end()) {
            std::optional<std::string> text = TextOf(*os);
            engine::Log::Debugf("news os : {}", text ? *text : os->dump());
            if (!text || *text != kPlatform) continue;
        }
        auto texts = body.find(key);
        if (texts == body.end()) texts = body.find("d_en");
        if (texts == body.end()) continue;
        // Reached only by items that passed the version and platform tests, so bad texts in an
        // item meant for another build do not end the list.
        if (!texts->is_object()) {
            engine::Log::Error("news texts are not an object; the rest of the news is dropped");
            break;
        }
        NewsData news;
        news._id = item.news_id;
        // An unreadable stamp leaves the date empty; the item is still kept.
        news._date = ShortTime(item.timestamp, utcOffsetSeconds);
        if (auto t = texts->find("title"); t != texts->end()) news._title = TextOf(*t);
        if (auto d = texts->find("detail"); d != texts->end()) news._detail = TextOf(*d);
        engine::Log::Debugf("new title : {}", news._title.value_or(""));
        engine::Log::Debugf("new detail : {}", news._detail.value_or(""));
        out.push_back(std::move(news));
    }
    return out;
}

}  // namespace newsfilter
