/*
 * Gathers helpers for stored files, clock readings, number and time texts, and searches in the
 * object tree. File access goes through PathForDocumentsFile, and a stored text is encoded,
 * written as one line, and on reading cut back to its first line and decoded. ReadStoredFile
 * reports why a read failed, while ReadStringFromFile reduces that to a log line and an empty
 * result.
 */
#include "foundation/util/util.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/device.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/stored_form.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

// Drops the last path part, so "/a/b" gives "/a"; a path without a slash gives an empty string.
std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// At least two digits, "-" before the digits for negatives.
std::string D2(int64_t v) {
    // The sign is written apart because a width of two would count it: -5 has to become "-05".
    // Negating as unsigned also handles the most negative value.
    if (v < 0) return fmt::format("-{:02}", uint64_t{0} - static_cast<uint64_t>(v));
    return fmt::format("{:02}", v);
}

}  // namespace

std::string Util::GetSaveFolder() {
    // Trailing slashes have to go before ParentOf runs, or it would remove only the slash and not
    // the last folder. A lone "/" is kept.
    std::string persistent = engine::Device::dataFolder().generic_string();
    while (persistent.size() > 1 && persistent.back() == '/') persistent.pop_back();
    switch (engine::Device::facts().platform) {
        case engine::PlatformKind::IPhone:
            // A sibling of the data folder, whereas Android uses the folder above it.
            return ParentOf(persistent) + "/Documents";
        case engine::PlatformKind::Android:
            return ParentOf(persistent);
        case engine::PlatformKind::LinuxDesktop:
        case engine::PlatformKind::WindowsEditor:
            break;
    }
    // Desktop builds have one per-user data folder and keep the files in it.
    return persistent;
}

std::string Util::PathForDocumentsFile(std::string_view filename) {
    return GetSaveFolder() + "/" + std::string(filename);
}

bool Util::WriteStringToFile(std::string_view text, std::string_view filename) {
    return WriteRawToFile(engine::EncodeStored(text), filename);
}

StoredFileRead Util::ReadStoredFile(std::string_view filename) {
    StoredFileRead out;
    std::string path = PathForDocumentsFile(filename);
    engine::files::ReadResult r = engine::files::ReadFile(path, kMaxStoredFileBytes);
    // Returns the result as constructed, so the default status of StoredFileRead has to stand for
    // a missing file.
    if (r.status == engine::files::ReadStatus::Missing) return out;
    // Tested before the general failure check, which would otherwise report an oversized file as
    // Unreadable instead of Damaged.
    if (r.status == engine::files::ReadStatus::TooLarge) {
        out.status = StoredFileRead::Status::Damaged;
        out.error = r.error;
        return out;
    }
    if (!r.ok()) {
        out.status = StoredFileRead::Status::Unreadable;
        out.error = r.error;
        return out;
    }
    std::string_view content = r.content;
    // Without a line feed, find gives npos and the whole content is the line.
    std::string_view line = content.substr(0, content.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only the first line counts: a file that begins with a blank line is Empty whatever follows.
    if (line.empty()) {
        out.status = StoredFileRead::Status::Empty;
        return out;
    }
    engine::StoredDecode decoded = engine::DecodeStored(line);
    if (!decoded.text) {
        out.status = StoredFileRead::Status::Damaged;
        out.error = decoded.error;
        return out;
    }
    out.status = StoredFileRead::Status::Ok;
    out.text = std::move(*decoded.text);
    return out;
}

// Missing and empty files are ordinary and stay silent, while damaged and unreadable ones are
// logged. The caller gets nullopt for all four, so code that must tell them apart needs
// ReadStoredFile.
std::optional<std::string> Util::ReadStringFromFile(std::string_view filename) {
    StoredFileRead r = ReadStoredFile(filename);
    switch (r.status) {
        case StoredFileRead::Status::Ok:
            return std::move(r.text);
        case StoredFileRead::Status::Damaged:
            engine::Log::Errorf("{} is damaged and was not read: {}", filename, r.error);
            break;
        case StoredFileRead::Status::Unreadable:
            engine::Log::Errorf("cannot read {}: {}", filename, r.error);
            break;
        case StoredFileRead::Status::Missing:
        case StoredFileRead::Status::Empty:
            break;
    }
    return std::nullopt;
}

bool Util::WriteRawToFile(std::string_view line, std::string_view filename) {
    // The readers stop at the first line feed, so a text with a break inside would lose its rest
    // on the way back.
    if (line.find_first_of("\r\n") != std::string_view::npos) {
        engine::Log::Errorf("not written to {}: the text holds a line break", filename);
        return false;
    }
    std::string content(line);
    content += '\n';
    std::string error;
    if (!engine::files::WriteFileAtomic(PathForDocumentsFile(filename), content, &error)) {
        engine::Log::Errorf("cannot write {}: {}", filename, error);
        return false;
    }
    return true;
}

// The counterpart of WriteRawToFile, with no decoding. An oversized file is logged like other read
// failures, and an empty first line gives nullopt without a log entry.
std::optional<std::string> Util::ReadRawFromFile(std::string_view filename) {
    engine::files::ReadResult r =
        engine::files::ReadFile(PathForDocumentsFile(filename), kMaxStoredFileBytes);
    if (r.status == engine::files::ReadStatus::Missing) return std::nullopt;
    if (!r.ok()) {
        engine::Log::Errorf("cannot read {}: {}", filename, r.error);
        return std::nullopt;
    }
    std::string line = r.content.substr(0, r.content.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

int64_t Util::GetSystemTime() {
    // One millisecond is 10,000 ticks and one second 10,000,000. The epoch offset is added in
    // ticks, so the result counts seconds from the start of the tick scale and not from the Unix
    // epoch.
    return (engine::kTicksAtUnixEpoch + engine::SystemClock::UnixMillis() * 10'000) / 10'000'000;
}

int64_t Util::GetSystemTimeMS() {
    return (engine::kTicksAtUnixEpoch + engine::SystemClock::UnixMillis() * 10'000) / 10'000;
}

std::string Util::TimeToStringMS(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Minutes are not carried into hours: 3725 gives "62:05".
    return D2(seconds / 60) + ":" + D2(seconds % 60);
}

std::string Util::TimeToStringHMS(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // The remainder of the hour is taken before dividing by 60, so 3725 gives "01:02:05".
    return D2(seconds / 3600) + ":" + D2(seconds % 3600 / 60) + ":" + D2(seconds % 60);
}

// The fraction is dropped, so 3725.9 gives "01h 02m 05s". Negative input is not raised to 0 as in
// the two functions above.
std::string Util::SecTimeToStringHMS(float seconds) {
    int64_t n = 0;
    // NaN and values beyond the 64-bit range cannot be truncated; they clamp.
    if (std::isnan(seconds)) {
        n = 0;
    } else if (seconds >= 9.2e18f) {
        n = std::numeric_limits<int64_t>::max();
    } else if (seconds <= -9.2e18f) {
        n = std::numeric_limits<int64_t>::min();
    } else {
        n = static_cast<int64_t>(seconds);
    }
    return D2(n / 3600) + "h " + D2(n % 3600 / 60) + "m " + D2(n % 60) + "s";
}

std::string Util::IntToCommaString(int64_t value) {
    // The magnitude in unsigned arithmetic, so the most negative value works.
    uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string result;
    while (true) {
        // Groups are split off from the right and put in front: 1234567 adds ",567", then ",234",
        // then "1". Inner groups are padded to three digits, so 1005 gives "1,005", and 0 still
        // gives "0".
        uint64_t part = magnitude % 1000;
        if (magnitude < 1000) {
            result.insert(0, fmt::format("{}", part));
            break;
        }
        result.insert(0, fmt::format(",{:03}", part));
        magnitude /= 1000;
    }
    if (value < 0) result.insert(0, "-");
    return result;
}

// Shortens the number until it is no more than 10 to the power of headCount, adding one at each
// division, then restores the dropped digits as zeros. With headCount 2, 1234 becomes 124, then
// 13, and returns as 1300. Zero and negative numbers come back unchanged.
int64_t Util::UpInt(int64_t origin, int headCount) {
    // A negative head count would make the limit a fraction that the loop
    // can never get under.
    if (headCount < 0) headCount = 0;
    const float limit = std::pow(10.0f, static_cast<float>(headCount));
    int steps = 0;
    while (static_cast<float>(origin) > limit) {
        origin = origin / 10 + 1;
        ++steps;
    }
    for (int i = 0; i < steps; ++i) {
        // Checked before multiplying, because signed overflow is undefined; the result stays at
        // the largest value instead.
        if (origin > std::numeric_limits<int64_t>::max() / 10)
            return std::numeric_limits<int64_t>::max();
        origin *= 10;
    }
    return origin;
}

// Searches depth first, so a match deep under the first child wins over a direct second child of
// the same name. The parent's own name is not tested.
engine::Transform* Util::FindDepthChild(engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children()) {
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindDepthChild(child, name)) return found;
    }
    return nullptr;
}
